/*
 * Turns its object toward a target in each Update, read through the EnemyAttack base; the casts
 * give both branches of the choice one type.
 */
#include "player/LookAt.h"

#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

using namespace sf;

void LookAt::Update() {
  const EnemyAttack* attack = IsCar ? static_cast<const EnemyAttack*>(ParentCar.get())
                                    : static_cast<const EnemyAttack*>(ParentTrans.get());
  if (!attack || !attack->target) return;
  transform()->LookAt(attack->target->position(), math::kUp);
}
