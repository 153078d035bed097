/*
 * Steers first, then passes the steering state to the animator; without an Animator the rig still
 * steers.
 */
#include "player/NewRhinoControl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace sf;

void NewRhinoControl::Start() {
  TakeController();
  anim = gameObject()->GetComponent<Animator>();
  if (!anim) ReportMissing("Animator");
}

void NewRhinoControl::Update() {
  Steer();
  if (anim) anim->SetBool("isrun", steering());
}
