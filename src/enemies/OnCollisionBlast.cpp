/*
 * Turns a collision with a tagged car into a wreck and a punch, and relies on a delayed call by
 * name to bring the running clip back.
 */
#include "enemies/OnCollisionBlast.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

void OnCollisionBlast::Start() { anim_ = gameObject()->GetComponent<sf::ClipPlayer>(); }

void OnCollisionBlast::OnCollisionEnter(const sf::Collision& collision) {
  sf::GameObject* car = collision.gameObject;
  if (!car || !CarWrecks::IsCarTag(car->tag())) return;
  // Without a clip player only the animation is skipped; the car is still wrecked below.
  if (sf::ClipPlayer* a = anim_.get()) {
    a->Stop("run");
    a->Play("Punch");
  }
  Invoke("OffISAttack", kPunchSeconds);
  CarWrecks{RedCarRagdoll, BlueCarRagdoll, YellowCarRagdoll}.Smash(car, kWreckLifetime, "OnCollisionBlast on '" + gameObject()->path() + "'");
}

void OnCollisionBlast::OffISAttack() {
  if (sf::ClipPlayer* a = anim_.get()) {
    a->Play("run");
    a->Stop("Punch");
  }
  CancelInvoke("OffISAttack");
}
