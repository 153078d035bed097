#pragma once
// The patrol of an enemy vehicle: it turns to face its patrol point (pitch included) and drives
// along its own forward at 3 units per second, whatever the distance, with no navigation agent.
// Its attack behaviour is the FindTargetAndAttackCar of the same object.
#include "enemies/EnemyPatrol.h"

#include "enemies/FindTargetAndAttackCar.h"

class EnemyAICarPetrolling : public sf::BehaviourOf<EnemyAICarPetrolling, EnemyPatrol> {
public:
  /// Driving speed, units per second.
  static constexpr float kSpeed = 3.f;

  /// The attack behaviour of the same object, taken at start.
  FindTargetAndAttackCar* findTargetAndAttack() const { return findTargetAndAttack_.get(); }

  void Start() override;
  void MoveTowardTarget() override;

private:
  sf::Ref<FindTargetAndAttackCar> findTargetAndAttack_;
};
