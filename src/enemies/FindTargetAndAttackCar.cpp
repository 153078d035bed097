#include "enemies/FindTargetAndAttackCar.h"

#include "enemies/EnemyAICarPetrolling.h"
#include "platform/core/GameObject.h"

void FindTargetAndAttackCar::Start() { StartAttack(); }

void FindTargetAndAttackCar::Update() {
  SearchTarget();
  DecideAndSwitchPatrol();
}

void FindTargetAndAttackCar::SetPatrolEnabled(bool on) {
  if (auto* p = gameObject()->GetComponent<EnemyAICarPetrolling>()) p->setEnabled(on);
}
