/*
 * Checks what a shot does when it hits, explodes or runs out its fuse, for the player's carrier,
 * Damage, and the enemies' one, EnemyDamage. Most tests build a shot, run one frame so that it
 * starts and the physics knows the bodies, and then hand it a made-up collision through Touch. The
 * result is read from recorded damage packages, HP or the carrier's spent flag. The last test uses
 * a real launcher and leaves the contact to the physics.
 */
#include <gtest/gtest.h>

#include "enemies/Damage.h"
#include "enemies/DamageManager.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyTestSupport.h"
#include "level/MyGameManager.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/core/Time.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class ShotCarrierTest : public test::WorldTest {
protected:
  // PlayerHealth is static and outlives the world, so it is put back for the tests that follow.
  ~ShotCarrierTest() override { MyGameManager::PlayerHealth = 700; }
  // Tag, position and collider are in place before the carrier is added. Callers set Explosive,
  // owner or the fuse on the result before they run the first frame, since the random fuse and the
  // ignored collision with the owner are settled by then.
  template <class Carrier>
  Carrier* Shot(const Vec3& pos, const std::string& tag = "Bullet") {
    World::BuildScope scope(*world);
    GameObject* s = world->Create("Shot");
    s->setTag(tag);
    s->transform()->setPosition(pos);
    s->AddComponent<SphereCollider>()->radius = 0.1f;
    return s->AddComponent<Carrier>();
  }
  // Fills in a collision and calls the handler directly. This bypasses the physics and its ignored
  // pairs, so what is tested is the carrier's own choice of what to react to.
  static void Touch(ShotCarrier* carrier, GameObject* other) {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    c.transform = other->transform();
    carrier->OnCollisionEnter(c);
  }
  GameObject* Receiver(const std::string& name, const Vec3& pos, const std::string& tag) {
    GameObject* o = test::TaggedBox(*world, name, pos, tag);
    o->AddComponent<test::DamageRecorder>();
    return o;
  }
  static int Taken(GameObject* o) { return o->GetComponent<test::DamageRecorder>()->total(); }
};

TEST_F(ShotCarrierTest, DirectHitTakesTheDefaultDamageAndRemovesTheShot) {
  GameObject* enemy = test::TaggedBox(*world, "Robot", {0.f, 0.f, 3.f}, "RoboEnemy");
  auto* hp = enemy->AddComponent<DamageManager>();
  auto* shot = Shot<Damage>({0.f, 0.f, 0.f});
  Run(1);
  Touch(shot, enemy);
  EXPECT_EQ(hp->HP, 80);
  EXPECT_TRUE(Debug::Contains("Robot")) << "the hit object's name is logged";
  EXPECT_TRUE(shot->gameObject()->isPendingDestroy() || shot->spent());
  // No frame has run since the first touch, so the shot object still exists and can be told of a
  // second contact. The spent flag is what stops it from hurting twice.
  Touch(shot, enemy);
  EXPECT_EQ(hp->HP, 80) << "a spent carrier hurts no more";
}

TEST_F(ShotCarrierTest, PlayerBlastHurtsOnlyEnemiesAndPushesEveryBody) {
  GameObject* robo = Receiver("Robo", {5.f, 0.f, 0.f}, "RoboEnemy");
  GameObject* fly = Receiver("Fly", {0.f, 5.f, 0.f}, "FlyEnemy");
  GameObject* wall = Receiver("Wall", {0.f, 0.f, 1.f}, "Untagged");
  GameObject* hero = Receiver("Hero", {-5.f, 0.f, 0.f}, "Player");
  GameObject* far = Receiver("FarRobo", {0.f, 0.f, 30.f}, "RoboEnemy");
  // Level with the rocket and behind it on z, so the push must be toward -z, and upward speed can
  // only come from added lift, as gravity is off. Being untagged it takes the push but no damage.
  GameObject* crate = test::LooseBody(*world, "Crate", {0.f, 0.f, -6.f});
  crate->AddComponent<test::DamageRecorder>();
  auto* rocket = Shot<Damage>({0.f, 0.f, 0.f});
  rocket->Explosive = true;
  rocket->damage = 35;
  Run(1);
  Touch(rocket, wall);
  EXPECT_EQ(Taken(robo), 35);
  EXPECT_EQ(Taken(fly), 35);
  EXPECT_EQ(Taken(wall), 0) << "the object hit is not hurt by an explosive";
  EXPECT_EQ(Taken(hero), 0) << "the blast never hurts the player's side";
  EXPECT_EQ(Taken(far), 0);
  EXPECT_EQ(Taken(crate), 0);
  for (const auto& p : robo->GetComponent<test::DamageRecorder>()->packages) EXPECT_FALSE(p.owner);
  // The blast's push shows up in the velocity only after a physics step.
  Run(1);
  EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().z, 0.f) << "pushed away";
  EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().y, 0.f) << "and up";
}

TEST_F(ShotCarrierTest, EnemyBlastHurtsOnlyThePlayerFormsOncePerCollider) {
  GameObject* robo = Receiver("Robo", {5.f, 0.f, 0.f}, "RoboEnemy");
  GameObject* hero = Receiver("Hero", {-5.f, 0.f, 0.f}, "Player");
  // A second collider on the same object. The blast deals its default 20 for each collider it
  // finds, hence 2 x 20 = 40.
  hero->AddComponent<BoxCollider>()->center = {0.f, 1.f, 0.f};
  GameObject* car = Receiver("FlyCar", {0.f, 0.f, 8.f}, "FlyCar");
  auto* shell = Shot<EnemyDamage>({0.f, 0.f, 0.f}, "EnemyShot");
  shell->Explosive = true;
  Run(1);
  // The robot is both the object hit and well inside the blast, so its 0 covers the direct hit and
  // the blast alike.
  Touch(shell, robo);
  EXPECT_EQ(Taken(robo), 0);
  EXPECT_EQ(Taken(hero), 40) << "two colliders in the sphere: hurt twice";
  EXPECT_EQ(Taken(car), 20);

  // 100 units away from the first group, so neither the hero nor the car can be within this second
  // blast.
  GameObject* lonely = Receiver("Robo2", {100.f, 0.f, 0.f}, "RoboEnemy");
  auto* shell2 = Shot<EnemyDamage>({100.f, 0.f, 2.f}, "EnemyShot");
  shell2->Explosive = true;
  Run(1);
  Touch(shell2, lonely);
  EXPECT_EQ(Taken(lonely), 0) << "no player form near: no one hurt";
  EXPECT_TRUE(shell2->spent());
}

TEST_F(ShotCarrierTest, ParticlesOwnTagAndTheFiringRigDoNotActivate) {
  GameObject* rig = world->Create("Rig");
  GameObject* arm = test::TaggedBox(*world, "Arm", {0.f, 0.f, 0.f}, "RoboEnemy");
  // The arm has its own collider and an enemy's tag; only its place under the rig marks it as part
  // of the shooter. Touching it must not set off the shot, so the owner check has to cover
  // children too.
  arm->transform()->SetParent(rig->transform());
  rig->AddComponent<BoxCollider>();
  GameObject* smoke = Receiver("Smoke", {0.f, 0.f, 2.f}, "Particle");
  GameObject* twin = Receiver("OtherShot", {0.f, 0.f, 2.f}, "EnemyShot");
  auto* shot = Shot<EnemyDamage>({0.f, 0.f, 1.f}, "EnemyShot");
  shot->owner = rig;
  Run(1);
  // The first frame has set up the ignored pair with the rig. Touch gets round that, so the loop
  // below also proves that the carrier itself turns the rig down.
  EXPECT_TRUE(Physics::GetIgnoreCollision(shot->gameObject()->GetComponent<Collider>(), rig->GetComponent<Collider>()));
  for (GameObject* o : {smoke, twin, arm, rig}) {
    Touch(shot, o);
    EXPECT_FALSE(shot->spent()) << o->name();
  }
  shot->HitedActive = false;
  GameObject* hero = Receiver("Hero", {0.f, 0.f, 3.f}, "Player");
  Touch(shot, hero);
  EXPECT_FALSE(shot->spent()) << "HitedActive off: collisions never activate";
  EXPECT_EQ(Taken(hero), 0);
}

TEST_F(ShotCarrierTest, RandomFuseLiesBetweenHalfAndAllOfIt) {
  float lo = 10.f, hi = 0.f;
  for (int i = 0; i < 200; ++i) {
    auto* s = Shot<EnemyDamage>({0.f, 100.f + i, 0.f});
    s->TimeActive = 4.f;
    s->RandomTimeActive = true;
    // The first frame replaces TimeActive with the drawn value, so it must run before the value is
    // read.
    Run(1);
    lo = std::min(lo, s->TimeActive);
    hi = std::max(hi, s->TimeActive);
    Destroy(s->gameObject());
  }
  EXPECT_GE(lo, 2.f);
  EXPECT_LE(hi, 4.f);
  // If the draw is even over 2 to 4, each outer tenth is missed by all 200 shots with a chance of
  // about 0.9^200, under one in a billion, so these two checks hardly ever fail by luck.
  EXPECT_LT(lo, 2.2f);
  EXPECT_GT(hi, 3.8f);
}

TEST_F(ShotCarrierTest, FuseActivatesWithEffectAndALingeringTrail) {
  GameObject* effect = world->CreateTemplate("Boom");
  effect->setTag("Boom");
  auto* shot = Shot<Damage>({0.f, 10.f, 0.f});
  shot->effectTemplate = effect;
  shot->TimeActive = 1.f;
  shot->DestryAfterDuration = 2.f;
  GameObject* trail = world->Create("Trail", shot->gameObject());
  auto* smoke = trail->AddComponent<ParticleEffect>();
  shot->DestroyAfterObject = trail;
  // These references turn empty when their object is destroyed, so they can be tested after it is
  // gone, which the raw pointers cannot.
  Ref<GameObject> s(shot->gameObject());
  Ref<GameObject> t(trail);
  // The 1 s fuse is 60 frames: at 59 the shot must still be there, and at 61 it must be gone.
  Run(59);
  EXPECT_TRUE(s);
  Run(2);
  EXPECT_FALSE(s) << "the fuse removed the shot";
  ASSERT_TRUE(t) << "the trail outlives it";
  // The trail has to leave its parent before the shot is destroyed, or it would go with it. It
  // keeps its world position and stops emitting.
  EXPECT_EQ(t->transform()->parent(), nullptr);
  EXPECT_EQ(t->transform()->position(), Vec3(0.f, 10.f, 0.f));
  EXPECT_EQ(smoke->emissionRate, 0.f);
  EXPECT_EQ(world->CountWithTag("Boom"), 1);
  // 182 frames in all, past the trail's 2 s after the fuse (about frame 180) but short of the
  // effect's 3 s (about 240). The 60 frames that follow pass that as well.
  Run(121);
  EXPECT_FALSE(t);
  EXPECT_EQ(world->CountWithTag("Boom"), 1) << "effect lives 3 s";
  Run(60);
  EXPECT_EQ(world->CountWithTag("Boom"), 0);
}

TEST_F(ShotCarrierTest, FiredRoundsHitTheEnemyAndNeverTheirOwnRig) {
  // A rig whose gun sits inside its own body: every round starts touching the rig.
  GameObject* rig = world->Create("Robot");
  rig->setTag("Player");
  // The body reaches 1 unit from the origin, where the gun also sits, so each round begins inside
  // it.
  rig->AddComponent<BoxCollider>()->size = {2.f, 2.f, 2.f};
  GameObject* gun = world->Create("Gun", rig);
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  GameObject* round = world->CreateTemplate("Round");
  round->AddComponent<Projectile>()->speed = 40.f;
  round->AddComponent<SphereCollider>()->radius = 0.1f;
  round->AddComponent<Damage>();
  launcher->projectileTemplate = round;
  // Set by hand because there is no weapon controller here to mark the launcher as the one in
  // hand.
  launcher->active = true;
  launcher->infiniteAmmo = true;
  GameObject* enemy = test::TaggedBox(*world, "Enemy", {0.f, 0.f, 10.f}, "RoboEnemy");
  auto* hp = enemy->AddComponent<DamageManager>();
  Run(1);
  ASSERT_TRUE(launcher->Shoot());
  // At 40 units per second the enemy 10 units away is reached in about 15 frames; 60 leave ample
  // room for the hit and the removal.
  Run(60);
  EXPECT_EQ(hp->HP, 80);
  // The template carries a Damage too, so a count of 0 also relies on templates being left out of
  // the search.
  EXPECT_EQ(world->FindObjectsOfType<Damage>().size(), 0u) << "the round was used up on the enemy";
}

}  // namespace
}  // namespace sf
