/*
 * Takes the controller once in Start, then steers every Update; a missing Animator costs only the
 * run flag.
 */
#include "player/NewRoboControl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace sf;

void NewRoboControl::Start() {
  TakeController();
  anim = gameObject()->GetComponent<Animator>();
  if (!anim) ReportMissing("Animator");
}

void NewRoboControl::Update() {
  Steer();
  if (anim) anim->SetBool("isrun", steering());
}
