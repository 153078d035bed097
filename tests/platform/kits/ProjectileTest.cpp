/*
 * Fires shots from a launcher on a rig and checks what they hit, who receives the damage, and when
 * shot and effect disappear. The same shell is tried in two ways of moving: carried along by its
 * transform, or by a rigid body in the physics. The launcher clones a template, the clone flies on
 * as frames run, and a hit sends a damage package to a logging component on the struck object. The
 * last tests place projectiles directly, without launcher, to check homing and shots that carry no
 * damage. Distances are chosen from the frame step of 1/60 s, so changing a speed or position
 * means reworking the frame counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kits/DamageBase.h"
#include "platform/kits/DamagePackage.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Takes "ApplyDamage" like a health component would, and keeps every package.
class HitLog : public BehaviourOf<HitLog> {
public:
  std::vector<DamagePackage> got;
  void ApplyDamage(const DamagePackage& p) { got.push_back(p); }
  // Registering the method under this name is what lets a message sent by name reach it.
  static void RegisterMethods(Methods<HitLog>& m) { m.Add("ApplyDamage", &HitLog::ApplyDamage); }
};

// A game-style carrier: hurts and ends on every contact it is handed, with no guard of its own,
// so a second hand-over in one frame would show as a second package.
class EagerCarrier : public BehaviourOf<EagerCarrier, DamageBase> {
public:
  void OnCollisionEnter(const Collision& c) override {
    // A shot starts inside its own rig, so a contact with a part of the owner must neither send
    // damage nor end it.
    if (IsOwnerPart(c.gameObject)) return;
    SendMessage(c.gameObject, "ApplyDamage", Package());
    Destroy(gameObject());
  }
};

// Selects whether the shell gets a Rigidbody; without one, the Projectile moves it through its
// transform.
enum class Flight { Transform, Physics };

class ProjectileTest : public test::WorldTest {
protected:
  // A shell template (60 units/s, 2 s lifetime, damage 20 with a "Boom" effect) and a rig whose
  // body box surrounds its gun, so every shot starts inside its owner.
  void Make(Flight flight) {
    effect = world->CreateTemplate("Boom");
    shell = world->CreateTemplate("Shell");
    Projectile* p = shell->AddComponent<Projectile>();
    p->speed = 60.f;
    p->lifetime = 2.f;
    shell->AddComponent<SphereCollider>()->radius = 0.1f;
    if (flight == Flight::Physics) {
      Rigidbody* rb = shell->AddComponent<Rigidbody>();
      // Without gravity the shell keeps to a straight line, so both ways of flying can share the
      // same expected hit positions.
      rb->useGravity = false;
      // At 60 units/s the shell moves 1 unit a frame, while the blocks are 0.5 thick; checked only
      // at its stops, it could step right over one.
      rb->continuousCollision = true;
    }
    DamageBase* d = shell->AddComponent<DamageBase>();
    d->effectTemplate = effect;
    d->damage = 20;

    rig = world->Create("Rig");
    rig->AddComponent<BoxCollider>()->size = {2.f, 2.f, 2.f};  // the rig's body, around the muzzle
    GameObject* gun = world->Create("Gun", rig);
    // The body box reaches 1 unit from the rig's centre, so a muzzle at 0.5 lies inside it.
    gun->transform()->setLocalPosition({0.f, 0.f, 0.5f});
    launcher = gun->AddComponent<WeaponLauncher>();
    launcher->projectileTemplate = shell;
    // A launcher that is not active refuses to shoot.
    launcher->active = true;
    launcher->targetTags = {"RoboEnemy"};
  }
  GameObject* Block(const std::string& name, const std::string& tag, Vec3 pos) {
    GameObject* o = world->Create(name);
    o->setTag(tag);
    o->transform()->setPosition(pos);
    // At 0.5 deep, the near face lies 0.25 before the given position: a block at z = 20 is struck
    // at 19.75.
    o->AddComponent<BoxCollider>()->size = {2.f, 2.f, 0.5f};
    return o;
  }
  // Counts by exact name; clones carry the suffix "(Clone)", which keeps them apart from their
  // templates.
  int Live(const char* name) const {
    int n = 0;
    for (GameObject* o : world->AllObjects()) n += o->name() == name;
    return n;
  }
  GameObject* effect = nullptr;
  GameObject* shell = nullptr;
  GameObject* rig = nullptr;
  WeaponLauncher* launcher = nullptr;
};

class BothFlights : public ProjectileTest, public ::testing::WithParamInterface<Flight> {
protected:
  // The parameter can already be read in the constructor, so the test bodies find the rig ready.
  // Tests on the plain fixture have to call Make themselves.
  BothFlights() { Make(GetParam()); }
};

TEST_P(BothFlights, HitsTheTargetPastItsOwnRigAndSpawnsItsEffect) {
  GameObject* enemy = Block("Enemy", "RoboEnemy", {0.f, 0.f, 20.f});
  HitLog* log = enemy->AddComponent<HitLog>();
  Run();
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_TRUE(Physics::GetIgnoreCollision(launcher->lastProjectile()->GetComponent<SphereCollider>(),
                                          rig->GetComponent<BoxCollider>()))
      << "the shot and its rig pass through each other";
  Run(40);  // 20 units at 60 units/s: a third of a second

  // The size has to be asserted before the package is read, since indexing an empty vector would
  // be undefined.
  ASSERT_EQ(log->got.size(), 1u) << "one hit, delivered once";
  EXPECT_EQ(log->got[0].damage, 20);
  EXPECT_EQ(log->got[0].owner.get(), rig);
  EXPECT_EQ(Live("Shell(Clone)"), 0) << "the shot is removed by its hit";
  GameObject* boom = world->Find("Boom(Clone)");
  ASSERT_NE(boom, nullptr);
  EXPECT_NEAR(boom->transform()->position().z, 19.75f, 0.5f) << "the effect is where the shot struck";
  // The hit comes about 20 frames after the shot, so after 40 + 185 frames the effect is some 205
  // frames old, past its 180 frames of life.
  Run(185);
  EXPECT_EQ(world->Find("Boom(Clone)"), nullptr) << "the effect lives 3 s";
}

TEST_P(BothFlights, EndsAtAWallThatIsNoTarget) {
  GameObject* wall = Block("Wall", "Untagged", {0.f, 0.f, 16.f});
  HitLog* wallLog = wall->AddComponent<HitLog>();
  Run();
  ASSERT_TRUE(launcher->Shoot());
  Run(40);
  // The wall carries a log as well, so an unwanted damage message would be seen and not lost.
  EXPECT_TRUE(wallLog->got.empty()) << "a wall stops the shot but is not one of its target tags";
  EXPECT_EQ(Live("Shell(Clone)"), 0);
  ASSERT_NE(world->Find("Boom(Clone)"), nullptr);
  EXPECT_NEAR(world->Find("Boom(Clone)")->transform()->position().z, 15.75f, 0.5f);
}

TEST_F(ProjectileTest, AShotMovedByItsTransformFliesOnThroughItsOwnTag) {
  Make(Flight::Transform);  // a rigid body would bounce off instead
  // The tag is put on the template before the shot, so that the clone carries it and matches the
  // block in its path.
  shell->setTag("Missile");
  GameObject* friendly = Block("Other missile", "Missile", {0.f, 0.f, 8.f});
  GameObject* enemy = Block("Enemy", "RoboEnemy", {0.f, 0.f, 16.f});
  HitLog* friendlyLog = friendly->AddComponent<HitLog>();
  HitLog* enemyLog = enemy->AddComponent<HitLog>();
  Run();
  ASSERT_TRUE(launcher->Shoot());
  Run(40);
  EXPECT_TRUE(friendlyLog->got.empty());
  EXPECT_EQ(enemyLog->got.size(), 1u) << "flew on past its own kind into the enemy";
  EXPECT_EQ(Live("Shell(Clone)"), 0);
  // A single effect shows that passing through the friendly block did not count as a hit.
  EXPECT_EQ(Live("Boom(Clone)"), 1);
}

TEST_F(ProjectileTest, AShotTouchingABodyIsNotHandedASecondHitInTheSameFrame) {
  Make(Flight::Transform);
  GameObject* slug = world->CreateTemplate("Slug");
  slug->AddComponent<Projectile>()->speed = 60.f;
  slug->AddComponent<SphereCollider>()->radius = 0.6f;  // wide: the physics touches the van first
  slug->AddComponent<EagerCarrier>();
  launcher->projectileTemplate = slug;
  // The van's near face is at 11.75 and the wall's at 12.3. They are 0.55 apart, less than the 1
  // unit flown in a frame, so one step can meet both.
  GameObject* van = Block("Van", "RoboEnemy", {0.3f, 0.f, 12.f});
  // The Rigidbody makes the van a physics body that the shot can touch; without gravity it stays
  // at its height.
  van->AddComponent<Rigidbody>()->useGravity = false;
  GameObject* wall = Block("Wall", "Untagged", {0.f, 0.f, 12.55f});  // within the same frame's line
  HitLog* vanLog = van->AddComponent<HitLog>();
  HitLog* wallLog = wall->AddComponent<HitLog>();
  Run();
  ASSERT_TRUE(launcher->Shoot());
  Run(40);
  // Adding both logs catches a second package whether it goes to the wall or to the van again.
  EXPECT_EQ(vanLog->got.size() + wallLog->got.size(), 1u) << "one shot, one hit";
  EXPECT_EQ(vanLog->got.size(), 1u) << "the body it touched first";
  EXPECT_EQ(Live("Slug(Clone)"), 0);
}

TEST_P(BothFlights, MissesEverythingAndExpiresAfterItsLifetime) {
  Run();
  ASSERT_TRUE(launcher->Shoot());
  // After 60 frames the shell is 1 s old and still has half its lifetime; 65 more make 125 frames,
  // about 2.08 s, just past the limit of 2 s.
  Run(60);
  EXPECT_EQ(Live("Shell(Clone)"), 1);
  Run(65);
  EXPECT_EQ(Live("Shell(Clone)"), 0);
  EXPECT_EQ(world->Find("Boom(Clone)"), nullptr) << "expiring is not a hit";
}

// The lambda gives each variant a readable suffix in place of an index, so a failure names the way
// of flying.
INSTANTIATE_TEST_SUITE_P(Kits, BothFlights, ::testing::Values(Flight::Transform, Flight::Physics),
                         [](const auto& info) { return info.param == Flight::Transform ? "Transform" : "Physics"; });

class PlainProjectileTest : public test::WorldTest {};

TEST_F(PlainProjectileTest, HomingTurnsTowardTheTargetNoFasterThanItsRate) {
  GameObject* target = world->Create("Target");
  target->transform()->setPosition({50.f, 0.f, 0.f});
  GameObject* rocket = world->Create("Rocket");  // faces +Z, the target lies 90 degrees to its right
  Projectile* p = rocket->AddComponent<Projectile>();
  p->speed = 10.f;
  p->target = target->transform();
  p->homingTurnRate = 90.f;
  Run(30);
  const float turned = math::Angle(math::Identity(), rocket->transform()->rotation());
  EXPECT_NEAR(turned, 45.f, 1.f) << "half a second at 90 degrees per second";
  // Another second allows up to 90 degrees more, enough to finish the turn. At 10 units/s the
  // rocket has flown 15 units at most by then, so it cannot have reached the target 50 away.
  Run(60);
  const Vec3 to = glm::normalize(target->transform()->position() - rocket->transform()->position());
  EXPECT_GT(glm::dot(rocket->transform()->forward(), to), 0.99f) << "it ends up heading for the target";
}

TEST_F(PlainProjectileTest, AShotWithoutADamageBaseEndsAtItsFirstHit) {
  GameObject* wall = world->Create("Wall");
  wall->transform()->setPosition({0.f, 0.f, 5.f});
  wall->AddComponent<BoxCollider>()->size = {4.f, 4.f, 0.2f};
  GameObject* pellet = world->Create("Pellet");
  // At 30 units/s the pellet moves 0.5 a frame: after 5 frames it is near z = 2.5, before the
  // wall's face at 4.9, and 15 frames would take it to 7.5, beyond the wall.
  pellet->AddComponent<Projectile>()->speed = 30.f;
  Run(5);
  EXPECT_NE(world->Find("Pellet"), nullptr);
  Run(10);
  EXPECT_EQ(world->Find("Pellet"), nullptr);
}

}  // namespace
}  // namespace sf
