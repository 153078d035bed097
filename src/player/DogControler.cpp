#include "player/DogControler.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace sf;

void DogControler::Start() {
  TakeController();
  anim = gameObject()->GetComponent<Animator>();
  if (!anim) ReportMissing("Animator");
}

void DogControler::Update() {
  // While lifted the rig keeps exactly the key's vertical speed: the mover's fall would
  // otherwise build up under it and cancel the lift within a second or two.
  Steer(!RaiseOrLowerHeld());
  if (anim) anim->SetBool("isrun", steering());
  RaiseOrLowerByKeys();
}
