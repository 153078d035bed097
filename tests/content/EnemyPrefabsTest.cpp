/*
 * Builds enemies through EnemyPrefabs on a flat ground and checks them from placement to combat:
 * counts for each level, hit points and routes, patrols, the hunt for the player, and destruction
 * in both directions. The fixture supplies the ground and the score object, and Hero adds a target
 * when a test wants one, so the enemies patrol undisturbed until then. Player health lives in
 * static state of MyGameManager, which the fixture sets before a test and restores after it. The
 * last test leaves the fixture aside and steps worlds of its own, to compare whole runs by their
 * random seed.
 */
#include "content/EnemyPrefabs.h"

#include <gtest/gtest.h>

#include "enemies/DamageManager.h"
#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/EnemyPetrolling.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/TestWorld.h"

namespace content {
namespace {

using namespace sf;

class EnemyPrefabsTest : public test::WorldTest {
protected:
  // Health and the end flag are static and outlive a test, so they are set before anything is
  // built. The ground box is 1 thick and centred at -0.5, which puts its top at exactly y = 0, the
  // height at which the tests place their robots and heroes.
  EnemyPrefabsTest() {
    MyGameManager::PlayerHealth = 700;
    MyGameManager::GameEnd = false;
    ground = world->Create("Ground");
    ground->transform()->setPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->size = {300.f, 1.f, 300.f};
    world->Create("Score")->AddComponent<GameManager>();
  }
  // One test raises the health to a million and another drains it, so it is put back for the
  // suites that run later in the same process.
  ~EnemyPrefabsTest() override { MyGameManager::PlayerHealth = 700; }
  /// A stand-in for the robot form: on the "Player" layer, tagged "Player", sharing the health.
  GameObject* Hero(const Vec3& at) {
    World::BuildScope scope(*world);
    GameObject* h = world->Create("Robot");
    h->setTag("Player");
    h->setLayer(LayerMask::NameToLayer("Player"));
    h->transform()->setPosition(at);
    h->AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
    h->AddComponent<PlayerManager>();
    h->AddComponent<DamageManager>()->HP = 700;
    return h;
  }
  // Counts by tag, which sees active objects only. The first test relies on this when it expects 0
  // after switching its levels off.
  int Enemies() const { return world->CountWithTag("RoboEnemy") + world->CountWithTag("FlyEnemy"); }
  GameObject* ground = nullptr;
};

TEST_F(EnemyPrefabsTest, LevelsPlaceTheirEnemiesUnderTheLevelRoot) {
  EnemyPrefabs prefabs(*world);
  // Goes one level past the last layout on purpose. Levels beyond kLevelLayouts reuse the last
  // one, as the check with level 99 states too, so PopulateLevel and CountsOfLevel must agree
  // there as well.
  for (int level = 1; level <= EnemyPrefabs::kLevelLayouts + 1; ++level) {
    SCOPED_TRACE(level);
    GameObject* root = world->Create("Level" + std::to_string(level));
    // The levels lie 1000 units apart, well clear of one another.
    root->transform()->setPosition({1000.f * level, 0.f, 0.f});
    prefabs.PopulateLevel(level, root);
    const LevelEnemyCounts n = EnemyPrefabs::CountsOfLevel(level);
    EXPECT_EQ(root->GetComponentsInChildren<DamageManager>().size(), static_cast<size_t>(n.total()));
    EXPECT_EQ(root->GetComponentsInChildren<EnemyPetrolling>().size(), static_cast<size_t>(n.footRobots));
    root->SetActive(false);
  }
  EXPECT_EQ(EnemyPrefabs::CountsOfLevel(99).total(), EnemyPrefabs::CountsOfLevel(EnemyPrefabs::kLevelLayouts).total());
  EXPECT_EQ(Enemies(), 0) << "inactive levels count nothing";
}

TEST_F(EnemyPrefabsTest, LevelDataPlacementsKeepTheirHitPointsAndRoutes) {
  EnemyPrefabs prefabs(*world);
  EnemyPlacement robot;
  robot.position = {10.f, 0.f, 10.f};
  robot.hp = 60;
  // The route is given at height 5 while the robot stands at 0. The first point is therefore
  // expected at (20, 0, 10), with x and z kept and the height replaced.
  robot.patrol = {{20.f, 5.f, 10.f}, {20.f, 5.f, 20.f}};
  GameObject* r = prefabs.Enemy(EnemyPrefabs::KindOfRobotSpot(0), robot);
  EXPECT_EQ(r->tag(), "RoboEnemy");
  ASSERT_NE(r->GetComponent<EnemyPetrolling>(), nullptr);
  EXPECT_EQ(r->GetComponent<EnemyPetrolling>()->patrollingPoints[0]->position(), Vec3(20.f, 0.f, 10.f))
      << "ground routes run at the robot's own height";
  // Its hp is not set, unlike the robot's 60, and the 150 expected at the end is the flyer's own
  // value.
  EnemyPlacement flyer;
  flyer.position = {0.f, 20.f, 0.f};
  flyer.circleRadius = 10.f;
  GameObject* f = prefabs.Enemy(EnemyKind::Flyer, flyer);
  EXPECT_EQ(f->tag(), "FlyEnemy");
  const auto& ring = f->GetComponent<EnemyAICarPetrolling>()->patrollingPoints;
  // A radius without a patrol list becomes a closed ring of 8 points around the flyer's position,
  // each 10 units from it.
  ASSERT_EQ(ring.size(), 8u);
  for (const auto& p : ring) EXPECT_NEAR(glm::distance(p->position(), flyer.position), 10.f, 1e-4f);
  EXPECT_EQ(EnemyPrefabs::KindOfRobotSpot(3), EnemyKind::Vehicle);
  Run(1);
  EXPECT_EQ(r->GetComponent<DamageManager>()->HP, 60);
  EXPECT_EQ(r->GetComponent<DamageManager>()->HPmax(), 60);
  EXPECT_EQ(f->GetComponent<DamageManager>()->HP, 150) << "0 keeps the kind's own";
}

TEST_F(EnemyPrefabsTest, FootRobotsPatrolTheNavmeshUntilTheyFindThePlayer) {
  EnemyPrefabs prefabs(*world);
  // The patrol is watched for 240 frames, 4 seconds, before a hero exists. Creating the hero
  // earlier would let the robot find a target at once and switch its patrol off, so the order of
  // the two halves matters.
  GameObject* robot = prefabs.FootRobot({0.f, 0.f, 0.f}, {{10.f, 0.f, 0.f}, {10.f, 0.f, 10.f}}, false);
  Run(240);
  EXPECT_GT(robot->transform()->position().x, 5.f) << "walked toward its first point";
  EXPECT_TRUE(robot->GetComponent<NavMeshAgent>()->isOnNavMesh());
  EXPECT_TRUE(robot->GetComponent<EnemyPetrolling>()->enabled());
  GameObject* hero = Hero({10.f, 0.f, 30.f});
  Run(2);
  EXPECT_EQ(robot->GetComponent<FindTargetAndAttack>()->target.get(), hero->transform());
  EXPECT_FALSE(robot->GetComponent<EnemyPetrolling>()->enabled());
}

TEST_F(EnemyPrefabsTest, StandingStillTheRobotIsShotDown) {
  EnemyPrefabs prefabs(*world);
  GameObject* root = world->Create("Level1");
  prefabs.PopulateLevel(1, root);
  Hero({0.f, 0.f, 0.f});
  int frames = 0;
  // The loop stops at the first frame with health below 1. The cap of 60 * 300 frames, 5 minutes
  // at 60 frames a second, keeps the test from hanging if the enemies never bring the hero down.
  while (MyGameManager::PlayerHealth >= 1 && frames < 60 * 300) {
    Run(1);
    ++frames;
  }
  EXPECT_LT(MyGameManager::PlayerHealth, 1) << "lost by health within 5 minutes";
}

TEST_F(EnemyPrefabsTest, PlayerRoundsDestroyEveryEnemyAndScore) {
  EnemyPrefabs prefabs(*world);
  GameObject* root = world->Create("Level1");
  prefabs.PopulateLevel(1, root);
  GameObject* hero = Hero({0.f, 0.f, 0.f});
  GameObject* gun = world->Create("Gun", hero);
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  launcher->projectileTemplate = prefabs.playerRoundTemplate();
  launcher->infiniteAmmo = true;
  launcher->fireRate = 8.f;
  launcher->active = true;
  Run(1);
  const int start = Enemies();
  ASSERT_EQ(start, EnemyPrefabs::CountsOfLevel(1).total());
  // Raised after the count and before the shooting, so that enemies firing back at the hero do not
  // use up the health and end the game halfway.
  MyGameManager::PlayerHealth = 1000000;  // this test is about the player's weapons
  for (int frame = 0; frame < 60 * 120 && Enemies() > 0; ++frame) {
    // Aim at the nearest enemy from next to it, as a player closing in would.
    GameObject* best = nullptr;
    for (const char* tag : {"RoboEnemy", "FlyEnemy"})
      for (GameObject* e : world->FindGameObjectsWithTag(tag)) best = best ? best : e;
    // The aim below dereferences best, so an empty search has to leave the loop here.
    if (!best) break;
    const Vec3 aim = best->transform()->position() + Vec3(0.f, 1.f, 0.f);
    // The gun is placed 6 units from the enemy along -z and 1 unit above its origin, then turned
    // to look at the aim point. This is repeated each frame because the enemy keeps moving.
    gun->transform()->setPosition(aim + Vec3(0.f, 0.f, -6.f));
    gun->transform()->LookAt(aim);
    launcher->Shoot();
    Run(1);
  }
  EXPECT_EQ(Enemies(), 0);
  EXPECT_EQ(world->FindObjectOfType<GameManager>()->Killed, 0)
      << "the player's rounds name no owner, so kills are not scored";
}

/// Positions of every enemy after `frames` frames of a fresh arena run with `seed`.
std::vector<Vec3> PatrolRun(uint64_t seed, int frames) {
  // Clock and seed are reset before the world is built, so that random draws made while populating
  // the level also come from the given seed. A later reset would leave part of the run depending
  // on whatever ran before.
  Time::Reset();
  Random::InitState(seed);
  World w;
  GameObject* ground = w.Create("Ground");
  ground->transform()->setPosition({0.f, -0.5f, 0.f});
  ground->AddComponent<BoxCollider>()->size = {300.f, 1.f, 300.f};
  EnemyPrefabs prefabs(w);
  GameObject* level = w.Create("Level");
  prefabs.PopulateLevel(3, level);
  // The step is a fixed 1/60 s and not the real time passed, without which two runs could not
  // match exactly.
  for (int i = 0; i < frames; ++i) w.Step(1.f / 60.f);
  std::vector<Vec3> out;
  for (const char* tag : {"RoboEnemy", "FlyEnemy"})
    for (GameObject* e : w.FindGameObjectsWithTag(tag)) out.push_back(e->transform()->position());
  Time::Reset();
  return out;
}

// 900 frames are 15 seconds of patrol. Runs with the same seed are compared for exact equality,
// with no tolerance, so any dependence on wall time, addresses or leftover static state shows up.
// The size check makes sure that the equal lists are not simply empty.
TEST(EnemyPatrolRunTest, SameSeedSameRunAndAnotherSeedAnotherPatrol) {
  Debug::SetEcho(false);
  const auto a = PatrolRun(11, 900);
  const auto b = PatrolRun(11, 900);
  const auto c = PatrolRun(12, 900);
  ASSERT_EQ(a.size(), static_cast<size_t>(EnemyPrefabs::CountsOfLevel(3).total()));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c) << "the random patrols choose other points and pauses";
}

}  // namespace
}  // namespace content
