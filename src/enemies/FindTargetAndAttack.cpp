/*
 * Ties the shared attack logic to a walking enemy: Start gathers the animator and the patrol,
 * Update runs the cycle, and the two overrides pass on animator flags and the patrol switch, doing
 * nothing when the component is missing.
 */
#include "enemies/FindTargetAndAttack.h"

#include "enemies/EnemyPetrolling.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"

void FindTargetAndAttack::Start() {
  anim_ = gameObject()->GetComponent<sf::Animator>();
  patrol_ = gameObject()->GetComponent<EnemyPetrolling>();
  StartAttack();
}

void FindTargetAndAttack::Update() {
  SearchTarget();
  if (MyGameManager::GameEnd) SetFiring(false);
  DecideAndSwitchPatrol();
}

void FindTargetAndAttack::SetAnimBool(const char* name, bool value) {
  if (sf::Animator* a = anim_.get()) a->SetBool(name, value);
}

void FindTargetAndAttack::SetPatrolEnabled(bool on) {
  if (!patrol_) patrol_ = gameObject()->GetComponent<EnemyPetrolling>();
  if (EnemyPetrolling* p = patrol_.get()) p->setEnabled(on);
}
