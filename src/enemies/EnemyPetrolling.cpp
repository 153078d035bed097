/*
 * Walks an enemy by handing the chosen point to its navigation agent, until a sighting takes the
 * point away. Agent, animator and attack behaviour are each optional: their uses are guarded, so a
 * missing one drops only its own part.
 */
#include "enemies/EnemyPetrolling.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void EnemyPetrolling::Start() {
  anim_ = gameObject()->GetComponent<sf::Animator>();
  agent_ = gameObject()->GetComponent<sf::NavMeshAgent>();
  findTargetAndAttack_ = gameObject()->GetComponent<FindTargetAndAttack>();
  if (!agent_)
    sf::Debug::LogWarning("EnemyPetrolling on '" + gameObject()->path() +
                          "' has no NavMeshAgent; it chooses points but does not walk.");
  if (!findTargetAndAttack_) {
    sf::Debug::LogWarning("EnemyPetrolling on '" + gameObject()->path() +
                          "' has no FindTargetAndAttack beside it; it patrols without ever stopping for the player.");
    return;
  }
  // The handler is added by the base but calls the virtual, so a sighting runs the StopPetrolling
  // of this class and halts the agent too.
  SubscribeTo(findTargetAndAttack_.get());
}

void EnemyPetrolling::MoveTowardTarget() {
  sf::Transform* goal = target_.get();
  if (!goal) return;
  if (sf::Animator* a = anim_.get()) {
    a->SetBool("Walk", true);
    a->SetBool("Shoot", false);
  }
  // Sent in each frame that has a target, so the agent also follows a point that moves.
  if (sf::NavMeshAgent* ag = agent_.get()) ag->SetDestination(goal->position());
}

void EnemyPetrolling::StopPetrolling() {
  // Without a target, MoveTowardTarget returns early and sends no destination that would set the
  // halted agent walking again.
  target_ = nullptr;
  if (sf::NavMeshAgent* ag = agent_.get()) {
    ag->setIsStopped(true);
    ag->ResetPath();
  }
}

void EnemyPetrolling::SetWalk(bool walking) {
  if (sf::Animator* a = anim_.get()) a->SetBool("Walk", walking);
}
