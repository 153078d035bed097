// What a foot robot's animator is told through a patrol, an attack and back: "Walk" while it
// patrols, "Shoot" (and no "Walk") while it fires, and back to walking once the player is gone.
#include <gtest/gtest.h>

#include "enemies/EnemyPetrolling.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/weaponControllerAI.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class EnemyAnimationTest : public test::WorldTest {};

TEST_F(EnemyAnimationTest, WalkWhilePatrollingShootWhileAttackingThenWalkAgain) {
  GameObject* floor = world->Create("Floor");
  floor->transform()->setPosition({0.f, -0.5f, 0.f});
  // A height of 1 centred at y = -0.5 puts the floor's top face at y = 0, level with both patrol
  // points.
  floor->AddComponent<BoxCollider>()->size = {200.f, 1.f, 200.f};
  Animator* anim = nullptr;
  {
    World::BuildScope scope(*world);
    GameObject* e = world->Create("FootRobot");
    e->AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
    e->AddComponent<NavMeshAgent>();
    anim = e->AddComponent<Animator>();
    anim->AddBool("Walk");
    anim->AddBool("Shoot");
    auto* patrol = e->AddComponent<EnemyPetrolling>();
    for (const Vec3& at : {Vec3(30.f, 0.f, 0.f), Vec3(-30.f, 0.f, 0.f)}) {
      GameObject* point = world->Create("Point");
      point->transform()->setPosition(at);
      patrol->patrollingPoints.emplace_back(point->transform());
    }
    auto* attack = e->AddComponent<FindTargetAndAttack>();
    // Equal bounds pin the random wait to 0.5 s, 30 frames at 60 fps, so each 60-frame run below
    // is long enough for a decision to fall due.
    attack->waitMin = attack->waitMax = 0.5f;
    // The hero will stand 20 units off the patrol line, so it is within 30 as long as the robot is
    // less than about 22 units along x. A much longer walk before the hero appears would break the
    // attack phase.
    attack->DistanceForShooting = 30.f;
    attack->DistanceToResetTarget = 40.f;
    e->AddComponent<weaponControllerAI>();
  }
  Run(30);
  EXPECT_TRUE(anim->GetBool("Walk"));
  EXPECT_FALSE(anim->GetBool("Shoot"));

  GameObject* hero = world->Create("Hero");
  hero->setLayer(LayerMask::NameToLayer("Player"));
  hero->transform()->setPosition({0.f, 1.f, 20.f});
  hero->AddComponent<BoxCollider>();
  Run(60);
  EXPECT_TRUE(anim->GetBool("Shoot")) << "firing at the player";
  EXPECT_FALSE(anim->GetBool("Walk")) << "standing while it fires";

  // 500 units is beyond both distances, so the next decision drops the target; only after that can
  // the patrol set "Walk" again.
  hero->transform()->setPosition({0.f, 1.f, 500.f});
  Run(60);
  EXPECT_FALSE(anim->GetBool("Shoot")) << "the player is gone";
  EXPECT_TRUE(anim->GetBool("Walk")) << "patrolling again";
}

}  // namespace
}  // namespace sf
