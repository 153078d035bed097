/*
 * Checks how patrolling enemies choose, reach and leave their points, on foot and in vehicles.
 * Some tests call the picking and arrival methods directly and move the enemy by hand; others step
 * frames and watch position, facing and animator. A null target() means that there is no point to
 * head for: the list is empty, a pause is running or the patrol was stopped. Arrival leads
 * straight to the next point in list order but to a timed pause in random mode. The last test adds
 * an attack component, which halts the patrol and switches it off when it finds the player.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyAICarPetrolling.h"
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

class EnemyPatrolTest : public test::WorldTest {
protected:
  Transform* Point(const Vec3& pos) {
    GameObject* p = world->Create("Point");
    p->transform()->setPosition(pos);
    return p->transform();
  }
  // Each point becomes an object of its own in the world, and the patrol holds its transform, so a
  // test can move a point later through patrollingPoints. The list is filled inside the build
  // scope, before the first frame.
  template <class Patrol>
  Patrol* Enemy(const Vec3& pos, std::initializer_list<Vec3> points, GameObject** out = nullptr) {
    World::BuildScope scope(*world);
    GameObject* e = world->Create("Enemy");
    e->transform()->setPosition(pos);
    auto* p = e->AddComponent<Patrol>();
    for (const Vec3& v : points) p->patrollingPoints.emplace_back(Point(v));
    if (out) *out = e;
    return p;
  }
};

TEST_F(EnemyPatrolTest, ArrivalCountsAtOneUnitInclusive) {
  struct Case { float distance; bool reached; };
  for (const Case c : {Case{0.f, true}, Case{0.5f, true}, Case{1.0f, true}, Case{1.01f, false}, Case{5.f, false}}) {
    auto* p = Enemy<EnemyAICarPetrolling>({0.f, 0.f, 0.f}, {{c.distance, 0.f, 0.f}});
    p->DelayMin = p->DelayMax = 2.f;
    // The arrival check needs a current target, so one is picked by hand. No frame runs here, so
    // the enemy stays at the origin and the distance is exactly the one in the case.
    p->PickTarget(0);
    EXPECT_EQ(p->CheckIfTargetAcheived(), c.reached) << c.distance;
    EXPECT_EQ(p->timerForDelay(), c.reached ? 2.f : 0.f) << c.distance << ": only an arrival arms the pause";
  }
}

TEST_F(EnemyPatrolTest, ListOrderVisitsEveryPointInTurnWithoutPausing) {
  auto* p = Enemy<EnemyAICarPetrolling>({0.f, 0.f, 0.f}, {{10.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, {-10.f, 0.f, 0.f}});
  p->DelayMin = p->DelayMax = 5.f;  // ignored in list order
  std::vector<int> visited;
  // One round is: pick a point, ask again while still far from it, then jump onto it so that the
  // next call sees an arrival. Five rounds over three points show the wrap from 2 back to 0.
  for (int step = 0; step < 5; ++step) {
    p->SetTarget();
    ASSERT_NE(p->target(), nullptr) << "never pauses";
    for (int i = 0; i < 3; ++i)
      if (p->patrollingPoints[static_cast<size_t>(i)].get() == p->target()) visited.push_back(i);
    p->SetTarget();  // not there yet: keeps the point
    p->transform()->setPosition(p->target()->position());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));

  // At 0.5 units the only point counts as reached on every call, so the index wraps from 0 to 0
  // and the target must never become null.
  auto* one = Enemy<EnemyAICarPetrolling>({0.f, 0.f, 0.f}, {{0.5f, 0.f, 0.f}});
  for (int i = 0; i < 4; ++i) {
    one->SetTarget();
    EXPECT_EQ(one->pointIndex(), 0);
    EXPECT_EQ(one->target(), one->patrollingPoints[0].get());
  }
}

TEST_F(EnemyPatrolTest, EmptyListLeavesTheEnemyStanding) {
  GameObject* e = nullptr;
  auto* p = Enemy<EnemyAICarPetrolling>({1.f, 0.f, 1.f}, {}, &e);
  // With random picking on there is no valid index to draw from an empty list, so this must end in
  // no target rather than a pick.
  p->IsRandom = true;
  Run(30);
  EXPECT_EQ(p->target(), nullptr);
  EXPECT_EQ(e->transform()->position(), Vec3(1.f, 0.f, 1.f));
}

TEST_F(EnemyPatrolTest, RandomModePausesAboutTwoSecondsThenPicksInTheSameFrame) {
  GameObject* e = nullptr;
  EnemyPetrolling* p = nullptr;
  {
    World::BuildScope scope(*world);
    // The point lies on the enemy itself, so it is reached at the first check and the test
    // measures the pause alone, with no walking time.
    p = Enemy<EnemyPetrolling>({0.f, 0.f, 0.f}, {{0.f, 0.f, 0.f}}, &e);
    p->IsRandom = true;
    p->DelayMin = p->DelayMax = 2.f;
    auto* anim = e->AddComponent<Animator>();
    anim->AddBool("Walk");
    anim->AddBool("Shoot");
  }
  auto* anim = e->GetComponent<Animator>();
  Run(1);
  ASSERT_NE(p->target(), nullptr);
  EXPECT_TRUE(anim->GetBool("Walk"));
  int pausedFrames = 0;
  Run(1);  // reached at once: the pause begins
  // Counts the frames that end without a target, including the one that begins the pause but not
  // the one that ends it, which is why 2 s comes to about 119 and not 120. The limit of 1000 keeps
  // a pause that never ends from hanging the test.
  while (p->target() == nullptr && pausedFrames < 1000) {
    EXPECT_FALSE(anim->GetBool("Walk"));
    ++pausedFrames;
    Run(1);
  }
  EXPECT_NEAR(pausedFrames, 119, 1) << "about 2 s at 60 fps";
  EXPECT_TRUE(anim->GetBool("Walk")) << "the frame the pause ends heads for a point";
  Run(1);
  EXPECT_EQ(p->target(), nullptr) << "one point: reached at once, a new pause";
  EXPECT_NEAR(p->timerForDelay(), 2.f, 0.1f);
}

TEST_F(EnemyPatrolTest, VehicleDrivesThreeUnitsPerSecondAndKeepsFacingThePoint) {
  GameObject* car = nullptr;
  auto* p = Enemy<EnemyAICarPetrolling>({0.f, 0.f, 0.f}, {{0.f, 0.f, 100.f}}, &car);
  Run(60);
  // 60 frames of 1/60 s at 3 units per second. The missing attack component is logged but does not
  // keep the vehicle from driving.
  EXPECT_NEAR(car->transform()->position().z, 3.f, 1e-3f);
  EXPECT_TRUE(Debug::Contains("has no FindTargetAndAttackCar"));

  // A step is 3 / 60 = 0.05 units, longer than the 0.01 to the point. The car turns to +x, drives
  // 0.04 past the point and must face -x in the next frame.
  p->patrollingPoints[0]->setPosition(car->transform()->position() + Vec3(0.01f, 0.f, 0.f));
  p->StopPetrolling();  // pick the moved point afresh
  Run(1);
  EXPECT_GT(car->transform()->forward().x, 0.99f) << "turned toward a point closer than a step";
  Run(1);
  EXPECT_LT(car->transform()->forward().x, -0.99f) << "passed it, turned back";

  // As far up as ahead, so the direction climbs at 45 degrees and its y part is sqrt(0.5), about
  // 0.707.
  p->patrollingPoints[0]->setPosition(car->transform()->position() + Vec3(0.f, 30.f, 30.f));
  p->StopPetrolling();
  Run(1);
  EXPECT_NEAR(car->transform()->forward().y, std::sqrt(0.5f), 0.02f) << "a full look-at, pitch included";
}

TEST_F(EnemyPatrolTest, FindingThePlayerHaltsTheAgentThatFrameAndSwitchesThePatrolOff) {
  GameObject* floor = world->Create("Floor");
  floor->transform()->setPosition({0.f, -0.5f, 0.f});
  floor->AddComponent<BoxCollider>()->size = {200.f, 1.f, 200.f};
  GameObject* e = nullptr;
  EnemyPetrolling* p = nullptr;
  FindTargetAndAttack* attack = nullptr;
  {
    World::BuildScope scope(*world);
    p = Enemy<EnemyPetrolling>({0.f, 0.f, 0.f}, {{30.f, 0.f, 0.f}, {-30.f, 0.f, 0.f}}, &e);
    e->AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
    e->AddComponent<NavMeshAgent>();
    attack = e->AddComponent<FindTargetAndAttack>();
    // A 10 s wait and distances of 100 keep any decision from dropping the target during the test.
    attack->waitMin = attack->waitMax = 10.f;
    attack->DistanceForShooting = attack->DistanceToResetTarget = 100.f;
    e->AddComponent<weaponControllerAI>();
  }
  Run(30);
  auto* agent = e->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->hasPath() || agent->pathPending());
  EXPECT_GT(e->transform()->position().x, 0.5f) << "walking to point 0";
  // The test subscribes nothing itself, so this one subscriber comes from the enemy's own
  // components.
  EXPECT_EQ(attack->StopPatrollingEvent.SubscriberCount(), 1);

  GameObject* hero = world->Create("Hero");
  hero->setLayer(LayerMask::NameToLayer("Player"));
  // About 50 units away, inside the 60-unit search, so one frame is enough to find the hero.
  hero->transform()->setPosition({0.f, 1.f, 50.f});
  hero->AddComponent<BoxCollider>();
  Run(1);  // the physics learns of the hero this frame; the search sees it
  EXPECT_EQ(attack->target.get(), hero->transform());
  EXPECT_TRUE(agent->isStopped());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(p->target(), nullptr);
  EXPECT_FALSE(p->enabled()) << "switched off while the target is held";
}

}  // namespace
}  // namespace sf
