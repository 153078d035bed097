#pragma once
// The attack behaviour of an enemy vehicle (see EnemyAttack for the search and the decision).
// Every frame: search; the decision when its wait has run out; the patrol beside it
// (EnemyAICarPetrolling) off while it holds a target, on with none. Unlike the foot enemy it has
// no animator and no level-end step: it keeps firing after the level has ended while the player
// stays within shooting distance.
#include "enemies/EnemyAttack.h"

class EnemyAICarPetrolling;

class FindTargetAndAttackCar : public sf::BehaviourOf<FindTargetAndAttackCar, EnemyAttack> {
public:
  void Start() override;
  void Update() override;

protected:
  void SetPatrolEnabled(bool on) override;

private:
  sf::Ref<EnemyAICarPetrolling> patrol_;  // the patrol beside it, taken at start and looked up again if gone
};
