/*
 * Schedules a single blast by method name and applies it as an impulse to the rigid bodies around
 * the object.
 */
#include "enemies/ExploreBody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

// The name must stay the same as the one added in RegisterMethods.
void ExploreBody::Start() { Invoke("addexplosion", kDelay); }

void ExploreBody::addexplosion() {
  const sf::Vec3 p = transform()->position();
  for (sf::Collider* c : sf::Physics::OverlapSphere(p, radius)) {
    if (!c || c->isDestroyed()) continue;
    if (auto* rb = c->gameObject()->GetComponent<sf::Rigidbody>())
      rb->AddExplosionForce(power, p, radius, upforce, sf::ForceMode::Impulse);
  }
}
