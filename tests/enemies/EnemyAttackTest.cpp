/*
 * Checks how an enemy finds, holds and drops a player target, and how a weapon controller turns
 * its StartFire flag into shots. The attack tests build an enemy with a fixed wait, put a box on
 * the "Player" layer, step frames and then read the target and StartFire. Those enemies carry no
 * launchers, so the flag stands in for shooting; the second fixture has real launchers and sets
 * StartFire and CurrentWeapon by hand. GameEnd and the overlay's Visible are static and outlive
 * each world, so the first fixture's destructor puts them back.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/EnemyDebugOverlay.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "enemies/weaponControllerAI.h"
#include "level/MyGameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/LayerMask.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderFrame.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class EnemyAttackTest : public test::WorldTest {
protected:
  ~EnemyAttackTest() override {
    MyGameManager::GameEnd = false;
    EnemyDebugOverlay::Visible = false;
  }
  // Both the layer and the collider are needed: the search is a sphere query over colliders on the
  // "Player" layer, so an object lacking either would not be found.
  GameObject* Hero(const Vec3& pos, const std::string& name = "Hero") {
    GameObject* h = world->Create(name);
    h->setLayer(LayerMask::NameToLayer("Player"));
    h->transform()->setPosition(pos);
    h->AddComponent<BoxCollider>();
    return h;
  }
  // Setting waitMin and waitMax to the same value takes the chance out of the wait. The default of
  // 0 leaves no pause between decisions, while a long wait such as 10 freezes the outcome of the
  // first one. `out` hands back the object for tests that add to it or read its transform.
  template <class Attack>
  Attack* Enemy(float shoot, float reset, float wait = 0.f, GameObject** out = nullptr) {
    World::BuildScope scope(*world);
    GameObject* e = world->Create("Enemy");
    auto* a = e->AddComponent<Attack>();
    a->DistanceForShooting = shoot;
    a->DistanceToResetTarget = reset;
    a->waitMin = a->waitMax = wait;
    e->AddComponent<weaponControllerAI>();
    if (out) *out = e;
    return a;
  }
  static bool Firing(EnemyAttack* a) { return a->weapAI()->StartFire; }
};

TEST_F(EnemyAttackTest, ShootsWithinShootingDistanceAndDropsBeyondEitherDistance) {
  struct Case { float heroZ; float shoot; float reset; bool fires; };
  // In the last case the hero's 1-unit box begins at z = 60.5, just outside the 60-unit search, so
  // even distances of 100 cannot bring it in.
  const Case cases[] = {
      {10.f, 10.f, 20.f, true},    // exactly at the shooting distance
      {10.01f, 10.f, 20.f, false}, // just beyond it
      {7.f, 10.f, 5.f, false},     // the smaller reset distance wins
      {4.f, 10.f, 5.f, true},
      {61.f, 100.f, 100.f, false}, // outside the search sphere: never found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroZ);
    GameObject* hero = Hero({0.f, 0.f, c.heroZ});
    auto* a = Enemy<FindTargetAndAttack>(c.shoot, c.reset);
    Run(2);
    EXPECT_EQ(Firing(a), c.fires);
    // At 10.01 and at 7 the hero is inside the search sphere, yet the target is empty: with no
    // wait, a decision falls due in the same frame and drops what the search found.
    EXPECT_EQ(a->target.get() != nullptr, c.fires);
    // Without this the next case's enemy could pick up the old hero at the wrong distance. The
    // extra frame lets the removal take effect.
    Destroy(hero);
    Destroy(a->gameObject());
    Run(1);
  }
}

TEST_F(EnemyAttackTest, FirstColliderOfTheQueryWinsOverTheNearerOne) {
  GameObject* far = Hero({0.f, 0.f, 40.f}, "Far");
  GameObject* near = Hero({0.f, 0.f, 5.f}, "Near");
  auto* a = Enemy<FindTargetAndAttack>(100.f, 100.f, 10.f);
  Run(1);
  // Repeats the enemy's search from the same place, with the same radius and mask, so the target
  // is compared with the query's own order. The check on `far` below makes sure that order differs
  // from nearest first; otherwise the test could not tell the two rules apart.
  const auto hits = Physics::OverlapSphere({0.f, 0.f, 0.f}, 60.f, LayerMask::GetMask({"Player"}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(a->target.get(), hits[0]->transform());
  EXPECT_EQ(hits[0]->gameObject(), far) << "this fixture puts the farther one first";
  (void)near;
}

TEST_F(EnemyAttackTest, FacesTheTargetUprightWithTheXComponentZeroed) {
  GameObject* e = nullptr;
  auto* a = Enemy<FindTargetAndAttackCar>(100.f, 100.f, 10.f, &e);
  // Equal offsets on all three axes call for both yaw and pitch. A plain look-at would have an x
  // component of about 0.28 in size, and zeroing it alone would leave a length near 0.96, so the
  // length check shows that the rotation is normalized again.
  Hero({10.f, 10.f, 10.f});
  Run(1);
  ASSERT_NE(a->target.get(), nullptr);
  const Quat q = e->transform()->rotation();
  EXPECT_NEAR(q.x, 0.f, 1e-6f);
  EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
  const Vec3 f = e->transform()->forward();
  EXPECT_GT(f.x, 0.f);
  EXPECT_GT(f.z, 0.f);
}

TEST_F(EnemyAttackTest, DecisionsFollowTheRandomWaitAndPatrolSwitchesWithTheTarget) {
  GameObject* e = nullptr;
  FindTargetAndAttackCar* a = nullptr;
  {
    // This scope is still open when the one inside Enemy closes, so the patrol joins the same
    // build before any frame runs.
    World::BuildScope scope(*world);
    a = Enemy<FindTargetAndAttackCar>(10.f, 10.f, 0.5f, &e);
    e->AddComponent<EnemyAICarPetrolling>();
  }
  auto* patrol = e->GetComponent<EnemyAICarPetrolling>();
  GameObject* hero = Hero({0.f, 0.f, 5.f});
  Run(1);
  EXPECT_TRUE(Firing(a));
  EXPECT_FALSE(patrol->enabled());
  // The first frame decides at once, arms the 0.5 s wait and already takes one frame off it,
  // leaving about 0.483.
  EXPECT_NEAR(a->waitCurrent, 0.5f - 1.f / 60.f, 1e-4f);
  hero->transform()->setPosition({0.f, 0.f, 20.f});  // out of shooting range, still in the sphere
  // 25 frames take the wait from about 0.483 to 0.067, so no decision falls due yet. The 10 frames
  // after that cross zero after about 4.
  Run(25);
  EXPECT_TRUE(Firing(a)) << "firing stays on between decisions";
  Run(10);
  EXPECT_FALSE(Firing(a)) << "the next decision dropped the target";
  // Finding a target again does not by itself resume fire; that waits for the next decision. The
  // patrol stays off because a target is held once more.
  EXPECT_NE(a->target.get(), nullptr) << "the search finds it again in the next frame";
  EXPECT_FALSE(patrol->enabled());
}

TEST_F(EnemyAttackTest, AfterTheLevelEndsFootEnemiesStopFiringAndVehiclesDoNot) {
  auto* foot = Enemy<FindTargetAndAttack>(50.f, 50.f, 1.f);
  auto* car = Enemy<FindTargetAndAttackCar>(50.f, 50.f, 1.f);
  Hero({0.f, 0.f, 10.f});
  Run(1);
  ASSERT_TRUE(Firing(foot));
  ASSERT_TRUE(Firing(car));
  MyGameManager::GameEnd = true;
  Run(1);
  EXPECT_FALSE(Firing(foot));
  EXPECT_TRUE(Firing(car));
  int footFrames = 0;
  // 120 frames are 2 s, room for about two decisions at a 1 s wait. A foot enemy may fire only in
  // those frames, while the vehicle must be firing in every one.
  for (int i = 0; i < 120; ++i) {
    Run(1);
    footFrames += Firing(foot);
    EXPECT_TRUE(Firing(car));
  }
  EXPECT_LE(footFrames, 2) << "only the frames in which a decision falls due";
}

TEST_F(EnemyAttackTest, DesignBoxOnlyInTheDebugOverlay) {
  GameObject* e = nullptr;
  auto* a = Enemy<FindTargetAndAttack>(10.f, 10.f, 0.f, &e);
  a->viewRange = {4.f, 2.f, 30.f};
  e->transform()->setPosition({1.f, 0.f, 2.f});
  RenderFrame frame;
  a->ContributeToFrame(frame);
  EXPECT_TRUE(frame.meshes.empty()) << "never in normal play";
  EnemyDebugOverlay::Visible = true;
  a->ContributeToFrame(frame);
  ASSERT_EQ(frame.meshes.size(), 1u);
  // The box reaches forward from the enemy, so its centre is half of viewRange.z ahead: 2 + 30 / 2
  // = 17. Column 3 of the matrix holds the translation.
  EXPECT_EQ(Vec3(frame.meshes[0].world[3]), Vec3(1.f, 0.f, 17.f));
  EXPECT_LT(frame.meshes[0].colour.w, 1.f);
  GameObject* toggler = world->Create("Debug");
  toggler->AddComponent<EnemyDebugOverlay>();
  // Visible is still true from above, so one press must turn it off.
  Input::SetKey(KeyCode::F4, true);
  Run(1);
  EXPECT_FALSE(EnemyDebugOverlay::Visible) << "F4 toggles it";
}

// The three launchers are children of the rig before the controller is added, and it collects them
// itself: no test fills WeaponLists. Tags and crosshair are set on the controller only, so finding
// them on a launcher proves they were passed down.
class WeaponControllerAITest : public test::WorldTest {
protected:
  WeaponControllerAITest() {
    World::BuildScope scope(*world);
    bullet = world->CreateTemplate("Bullet");
    bullet->AddComponent<Projectile>()->speed = 0.f;
    rig = world->Create("Tank");
    for (int i = 0; i < 3; ++i) {
      GameObject* gun = world->Create("Gun" + std::to_string(i), rig);
      auto* l = gun->AddComponent<WeaponLauncher>();
      l->projectileTemplate = bullet;
      // With no delay between shots and endless ammunition, the launcher in hand fires once a
      // frame, so shot counts equal frames: Run(3) gives 3.
      l->fireRate = 0.f;
      l->infiniteAmmo = true;
    }
    ai = rig->AddComponent<weaponControllerAI>();
    ai->TargetTag = {"Player", "FlyCar"};
    ai->ShowCrosshair = true;
  }
  GameObject* bullet = nullptr;
  GameObject* rig = nullptr;
  weaponControllerAI* ai = nullptr;
};

TEST_F(WeaponControllerAITest, TakesItsLaunchersMarksTheOneInHandAndFiresWhileOn) {
  ASSERT_EQ(ai->WeaponLists.size(), 3u);
  Run(1);
  for (auto& l : ai->WeaponLists) {
    EXPECT_EQ(l->targetTags, (std::vector<std::string>{"Player", "FlyCar"}));
    EXPECT_TRUE(l->showCrosshair);
  }
  ai->CurrentWeapon = 1;
  // The launchers' active flags follow CurrentWeapon only when a frame runs, so a change of index
  // must be followed by one before they are read.
  Run(1);
  EXPECT_FALSE(ai->WeaponLists[0]->active);
  EXPECT_TRUE(ai->WeaponLists[1]->active);
  EXPECT_EQ(ai->WeaponLists[1]->shotsFired(), 0) << "no fire while StartFire is off";
  ai->StartFire = true;
  Run(3);
  EXPECT_EQ(ai->WeaponLists[1]->shotsFired(), 3);
  EXPECT_EQ(ai->WeaponLists[0]->shotsFired(), 0);
}

TEST_F(WeaponControllerAITest, SwitchingWrapsAndBadIndicesFireNothing) {
  Run(1);
  ai->CurrentWeapon = 2;
  // 2 is the last of three slots, so the next index wraps to 0.
  ai->SwitchWeapon();
  EXPECT_EQ(ai->CurrentWeapon, 0);
  // The index is stored as given, even past the end. It is on reading that 5 yields no weapon, so
  // nothing is active and nothing fires.
  ai->LaunchWeapon(5);
  EXPECT_EQ(ai->CurrentWeapon, 5);
  EXPECT_EQ(ai->GetCurrentWeapon(), nullptr);
  ai->StartFire = true;
  Run(2);
  int shots = 0;
  for (auto& l : ai->WeaponLists) {
    shots += l->shotsFired();
    EXPECT_FALSE(l->active);
  }
  EXPECT_EQ(shots, 0);
  // The slot stays in the list but reads as empty, so an index within range can still give null.
  // StartFire is still on, and the last frame runs the controller over that empty slot.
  Destroy(ai->WeaponLists[1]->gameObject());
  Run(1);
  ai->CurrentWeapon = 1;
  EXPECT_EQ(ai->GetCurrentWeapon(), nullptr) << "an emptied slot";
  Run(1);
}

}  // namespace
}  // namespace sf
