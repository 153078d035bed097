#pragma once
// The attack behaviour of an enemy on foot (see EnemyAttack for the search and the decision).
// Every frame, in this order: search; after the level has ended (MyGameManager::GameEnd) firing
// off; the decision when its wait has run out, then a new wait; with no target "Shoot" off, the
// patrol (EnemyPetrolling) on and firing off, with a target the patrol off; the wait counts down.
// A decision falling due after the level has ended can fire again for that one frame.
#include "enemies/EnemyAttack.h"

class EnemyPetrolling;
#include "platform/anim/Animator.h"

class FindTargetAndAttack : public sf::BehaviourOf<FindTargetAndAttack, EnemyAttack> {
public:
  /// The animator of the same object, taken at start.
  sf::Animator* anim() const { return anim_.get(); }

  void Start() override;
  void Update() override;

protected:
  void SetAnimBool(const char* name, bool value) override;
  void SetPatrolEnabled(bool on) override;

private:
  sf::Ref<sf::Animator> anim_;
  sf::Ref<EnemyPetrolling> patrol_;  // the patrol beside it, taken at start and looked up again if gone
};
