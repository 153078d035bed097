#pragma once
// Aims a child object of an enemy (a turret, a gun arm) at the player the enemy's attack behaviour
// is holding: the attack behaviour of an enemy on foot, or with IsCar that of an enemy vehicle.
// With no target, or no attack behaviour set, the rotation stays as it was.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class FindTargetAndAttack;
class FindTargetAndAttackCar;

class LookAt : public sf::BehaviourOf<LookAt> {
public:
  bool IsCar = false;                            ///< aim at ParentCar's target instead of ParentTrans's
  sf::Ref<FindTargetAndAttack> ParentTrans;      ///< attack behaviour of an enemy on foot
  sf::Ref<FindTargetAndAttackCar> ParentCar;     ///< attack behaviour of an enemy vehicle

  void Update() override;
};
