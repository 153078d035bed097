/*
 * Runs the shared search and decision for a vehicle and supplies only the patrol switch; animator
 * calls from EnemyAttack end in its empty default.
 */
#include "enemies/FindTargetAndAttackCar.h"

#include "enemies/EnemyAICarPetrolling.h"
#include "platform/core/GameObject.h"

void FindTargetAndAttackCar::Start() {
  patrol_ = gameObject()->GetComponent<EnemyAICarPetrolling>();
  StartAttack();
}

void FindTargetAndAttackCar::Update() {
  SearchTarget();
  DecideAndSwitchPatrol();
}

void FindTargetAndAttackCar::SetPatrolEnabled(bool on) {
  if (!patrol_) patrol_ = gameObject()->GetComponent<EnemyAICarPetrolling>();
  if (EnemyAICarPetrolling* p = patrol_.get()) p->setEnabled(on);
}
