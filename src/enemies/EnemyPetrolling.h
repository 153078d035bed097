#pragma once
// The patrol of an enemy on foot (see EnemyPatrol for the choice of points): it walks its
// navigation agent toward the point, with the animator's "Walk" on and "Shoot" off. Stopped by
// its attack behaviour (the FindTargetAndAttack of the same object), it drops its point, halts
// the agent and clears the agent's path; the next destination resumes the agent.
#include "enemies/EnemyPatrol.h"
#include "enemies/FindTargetAndAttack.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

class EnemyPetrolling : public sf::BehaviourOf<EnemyPetrolling, EnemyPatrol> {
public:
  /// The navigation agent, animator and attack behaviour of the same object, taken at start.
  sf::NavMeshAgent* agent() const { return agent_.get(); }
  sf::Animator* anim() const { return anim_.get(); }
  FindTargetAndAttack* findTargetAndAttack() const { return findTargetAndAttack_.get(); }

  void Start() override;
  void MoveTowardTarget() override;
  void StopPetrolling() override;

protected:
  void SetWalk(bool walking) override;

private:
  sf::Ref<sf::NavMeshAgent> agent_;
  sf::Ref<sf::Animator> anim_;
  sf::Ref<FindTargetAndAttack> findTargetAndAttack_;
};
