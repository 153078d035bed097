/*
 * Filters collisions by car tag and leaves the swap for a wreck to CarWrecks, keeping no state
 * between hits.
 */
#include "enemies/OnCollisionBlast1.h"

#include "enemies/CarWrecks.h"
#include "platform/physics/Collision.h"

void OnCollisionBlast1::OnCollisionEnter(const sf::Collision& collision) {
  sf::GameObject* car = collision.gameObject;
  if (!car || !CarWrecks::IsCarTag(car->tag())) return;
  CarWrecks{RedCarRagdoll, BlueCarRagdoll, YellowCarRagdoll}.Smash(car, kWreckLifetime, "OnCollisionBlast1 on '" + gameObject()->path() + "'");
}
