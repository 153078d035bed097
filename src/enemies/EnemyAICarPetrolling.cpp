/*
 * Drives a vehicle straight at the point that EnemyPatrol::SetTarget settled earlier in the same
 * Update; Start links it to the attack behaviour, so that a sighting clears that point.
 */
#include "enemies/EnemyAICarPetrolling.h"

#include "enemies/FindTargetAndAttackCar.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void EnemyAICarPetrolling::Start() {
  findTargetAndAttack_ = gameObject()->GetComponent<FindTargetAndAttackCar>();
  if (!findTargetAndAttack_) {
    sf::Debug::LogWarning("EnemyAICarPetrolling on '" + gameObject()->path() +
                          "' has no FindTargetAndAttackCar beside it; it patrols without ever stopping for the player.");
    return;
  }
  SubscribeTo(findTargetAndAttack_.get());
}

void EnemyAICarPetrolling::MoveTowardTarget() {
  sf::Transform* goal = target_.get();
  if (!goal) return;
  sf::Transform* t = transform();
  t->LookAt(goal->position());
  // Self space makes +z the forward direction that LookAt has just set, so the turn must come
  // first; at 0.02 s a frame the step is 0.06 units.
  t->Translate(sf::Vec3(0.f, 0.f, kSpeed * sf::Time::deltaTime()), sf::Space::Self);
}
