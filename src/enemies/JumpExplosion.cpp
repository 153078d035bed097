/*
 * Waits out a short delay, then swaps the traffic cars in range for wrecks that are scheduled for
 * removal as they are spawned.
 */
#include "enemies/JumpExplosion.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void JumpExplosion::Start() { Invoke("ExplosionOnJump", kDelay); }

void JumpExplosion::ExplosionOnJump() {
  for (sf::Collider* c : sf::Physics::OverlapSphere(transform()->position(), radius)) {
    if (!c || c->isDestroyed()) continue;
    sf::GameObject* car = c->gameObject();
    // A car with several colliders in the sphere is smashed once: after the first it is off.
    if (!car->CompareTag("TrafficCar") || !car->activeInHierarchy()) continue;
    // Comes before the template check, so the car goes even when no wreck can be made, and before
    // the spawn, so the wreck does not appear inside a car that is still active.
    car->SetActive(false);
    if (!RedCarRagdoll) {
      sf::Debug::LogError("JumpExplosion on '" + gameObject()->path() +
                          "' has no wreck template (RedCarRagdoll); the car is only switched off.");
      continue;
    }
    sf::GameObject* wreck = sf::Instantiate(RedCarRagdoll.get(), car->transform()->position(),
                                            car->transform()->rotation());
    sf::Destroy(wreck, kWreckLifetime);
  }
}
