/*
 * Checks the life of a damageable object from its first hit to its removal: HP falls, a fire
 * starts at low HP, and death spawns a wreck, notifies listeners and may add to the score. Target
 * builds such an object with a DeathLog beside its DamageManager, and Hit sends it a DamagePackage
 * by message. A frame is run after building so that start-up work is done before the first hit.
 * Destruction takes effect at the end of a frame, so tests of removal run another one after the
 * kill.
 */
#include <gtest/gtest.h>

#include "enemies/DamageManager.h"
#include "enemies/EnemyDead.h"
#include "enemies/EnemyTestSupport.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/PlayerManager.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

/// Counts "OnDead" and keeps the killer.
class DeathLog : public BehaviourOf<DeathLog, FlightOnDead> {
public:
  int deaths = 0;
  Ref<GameObject> killer;
  void OnDead(const Ref<GameObject>& k) override {
    ++deaths;
    killer = k;
  }
};

class DamageTest : public test::WorldTest {
protected:
  // PlayerHealth is static and hits on player forms write to it, so it is set to 700 on both sides
  // of a test to keep the tests independent of their order.
  DamageTest() { MyGameManager::PlayerHealth = 700; }
  ~DamageTest() override { MyGameManager::PlayerHealth = 700; }
  // HP is set while the build scope is still open, before the first frame. Pass `out` when the
  // test needs the object itself, for example to watch its removal.
  DamageManager* Target(int hp, const std::string& tag = "RoboEnemy", GameObject** out = nullptr) {
    World::BuildScope scope(*world);
    GameObject* o = world->Create("Target");
    o->setTag(tag);
    auto* dm = o->AddComponent<DamageManager>();
    dm->HP = hp;
    o->AddComponent<DeathLog>();
    if (out) *out = o;
    return dm;
  }
  static void Hit(DamageManager* dm, int damage, GameObject* owner = nullptr) {
    // Goes through the message name instead of a direct call, so the lookup of "ApplyDamage" is
    // tested too.
    SendMessage(dm->gameObject(), "ApplyDamage", DamagePackage{damage, owner});
  }
};

TEST_F(DamageTest, HitsLowerHpAndTheDeathRunsOnceWithItsWreck) {
  GameObject* wreck = world->CreateTemplate("Wreck");
  wreck->setTag("Wreck");
  GameObject* o = nullptr;
  DamageManager* dm = Target(100, "RoboEnemy", &o);
  dm->Effect = wreck;
  Run(1);
  auto* log = o->GetComponent<DeathLog>();
  struct Step { int hpAfter; int deaths; };
  // From 100 HP, hits of 30 give 70, 40, 10 and -20, and the fourth one kills. The fifth must
  // change nothing: once HP is below 0, further packages are ignored.
  for (const Step s : {Step{70, 0}, Step{40, 0}, Step{10, 0}, Step{-20, 1}, Step{-20, 1}}) {
    Hit(dm, 30);
    EXPECT_EQ(dm->HP, s.hpAfter);
    EXPECT_EQ(log->deaths, s.deaths);
  }
  EXPECT_EQ(world->CountWithTag("Wreck"), 1);
  Ref<GameObject> gone(o);
  EXPECT_TRUE(gone && !o->isPendingDestroy()) << "the dead enemy stays until the end of the frame of its death";
  Run(1);
  EXPECT_FALSE(gone) << "removed at the end of the frame of its death";
}

// The kill happens at HP 0 or less, but packages are refused only below 0. An object at exactly 0
// therefore still takes a hit, 0 - 10 = -10, and the death must not run again for it.
TEST_F(DamageTest, APackageAtExactlyZeroIsAppliedButDoesNotKillTwice) {
  GameObject* wreck = world->CreateTemplate("Wreck");
  wreck->setTag("Wreck");
  GameObject* o = nullptr;
  DamageManager* dm = Target(60, "RoboEnemy", &o);
  dm->Effect = wreck;
  Run(1);
  Hit(dm, 60);
  EXPECT_EQ(dm->HP, 0);
  EXPECT_EQ(o->GetComponent<DeathLog>()->deaths, 1);
  Hit(dm, 10);
  EXPECT_EQ(dm->HP, -10) << "0 is not below 0: still applied";
  EXPECT_EQ(o->GetComponent<DeathLog>()->deaths, 1) << "one kill, one score";
  EXPECT_EQ(world->CountWithTag("Wreck"), 1) << "one wreck";
}

TEST_F(DamageTest, FireStartsBelowTheIntegerHalfOfTheStartHp) {
  struct Case { int hpMax; int damage; bool burning; };
  // Half of 101 is 50 in integer division. 101 - 51 = 50 is not below that, so no fire, while 101
  // - 52 = 49 burns; for 100 the limit is 50 as well, with 50 and 49 left.
  for (const Case c : {Case{101, 51, false}, Case{101, 52, true}, Case{100, 50, false}, Case{100, 51, true}}) {
    SCOPED_TRACE(testing::Message() << c.hpMax << " - " << c.damage);
    GameObject* o = nullptr;
    ParticleEffect* fire = nullptr;
    DamageManager* dm = nullptr;
    {
      World::BuildScope scope(*world);
      dm = Target(c.hpMax, "RoboEnemy", &o);
      GameObject* f = world->Create("Fire", o);
      fire = f->AddComponent<ParticleEffect>();
      dm->OnFireParticle = fire;
    }
    Run(1);
    EXPECT_FALSE(fire->isPlaying()) << "stopped at start";
    Hit(dm, c.damage);
    EXPECT_EQ(fire->isPlaying(), c.burning);
    Destroy(o);
    Run(1);
  }
}

// The tag decides whose health a hit changes. A hit on FlyCar takes 25 from the shared 700 at
// once, while the other form copies the value only when its next frame runs, hence the Run(1)
// before its HP is compared again.
TEST_F(DamageTest, PlayerFormsShareTheLevelHealth) {
  GameObject* fly = nullptr;
  DamageManager* flyCar = Target(700, "FlyCar", &fly);
  DamageManager* robot = Target(700, "Player");
  DamageManager* enemy = Target(700, "RoboEnemy");
  Run(1);
  Hit(flyCar, 25);
  EXPECT_EQ(flyCar->HP, 675);
  EXPECT_EQ(MyGameManager::PlayerHealth, 675);
  Hit(enemy, 25);
  EXPECT_EQ(MyGameManager::PlayerHealth, 675) << "an enemy's hit is its own";
  EXPECT_EQ(robot->HP, 700);
  Run(1);
  EXPECT_EQ(robot->HP, 675) << "the robot shows the shared value from the next frame";
  // Subtracting -5 raises the shared value from 675 to 680.
  Hit(robot, -5);
  EXPECT_EQ(MyGameManager::PlayerHealth, 680) << "negative damage heals";
}

TEST_F(DamageTest, HitSoundPlaysOneOfTheClipsAtTheObject) {
  DamageManager* dm = Target(100);
  dm->HitSound = {AudioClip::Tone("clank", 300.f, 0.2f), AudioClip::Tone("bang", 90.f, 0.2f)};
  dm->gameObject()->transform()->setPosition({3.f, 0.f, 4.f});
  Run(1);
  Hit(dm, 1);
  // The target has no AudioSource of its own, so the single one found was made by the hit. One
  // source for two clips shows that a single clip was picked.
  const auto sources = world->FindObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->transform()->position(), Vec3(3.f, 0.f, 4.f));
}

TEST_F(DamageTest, WreckTakesTheVelocityAndASpin) {
  GameObject* wreck = world->CreateTemplate("Wreck");
  wreck->setTag("Wreck");
  wreck->AddComponent<SphereCollider>();
  // Without gravity, the wreck's motion comes from what it takes over at the death and not from
  // falling.
  wreck->AddComponent<Rigidbody>()->useGravity = false;
  GameObject* o = test::LooseBody(*world, "Car", {0.f, 5.f, 0.f}, "FlyEnemy");
  auto* dm = o->AddComponent<DamageManager>();
  dm->Effect = wreck;
  Run(1);
  o->GetComponent<Rigidbody>()->setVelocity({4.f, 0.f, 0.f});
  Run(1);
  // The damage has to use up the manager's default HP in one hit, as this test does not set HP
  // itself.
  SendMessage(o, "ApplyDamage", DamagePackage{100, nullptr});
  Run(1);
  GameObject* w = world->FindWithTag("Wreck");
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w->GetComponent<Rigidbody>()->velocity().x, 4.f, 0.1f);
  EXPECT_GT(glm::length(w->GetComponent<Rigidbody>()->angularVelocity()), 0.f);
}

TEST_F(DamageTest, OnlyKillsByTheMarkedPlayerScore) {
  GameObject* keeperObj = world->Create("Score");
  auto* keeper = keeperObj->AddComponent<GameManager>();
  GameObject* player = world->Create("Robot");
  player->AddComponent<PlayerManager>();
  GameObject* stranger = world->Create("Stranger");
  struct Case { GameObject* killer; int score; int killed; };
  // The expected values are running totals over the loop. Kills with no killer or by an object
  // without a PlayerManager leave 250 and 1 as they were; the second kill by the player brings 500
  // and 2.
  const Case cases[] = {{player, 250, 1}, {nullptr, 250, 1}, {stranger, 250, 1}, {player, 500, 2}};
  for (const Case& c : cases) {
    GameObject* e = world->Create("Enemy");
    e->setTag("RoboEnemy");
    e->AddComponent<DamageManager>()->HP = 10;
    e->AddComponent<EnemyDead>();
    Run(1);
    Hit(e->GetComponent<DamageManager>(), 10, c.killer);
    EXPECT_EQ(keeper->Score, c.score);
    EXPECT_EQ(keeper->Killed, c.killed);
  }
  // Ties the 250 points in the table to the default ScoreAdd, so a changed default is reported
  // here by name.
  EXPECT_EQ(EnemyDead().ScoreAdd, 250);
}

// No GameManager exists in this world, so the score has nowhere to go. That must not interrupt the
// death: the message is logged and the enemy still disappears at the end of the frame.
TEST_F(DamageTest, AKillWithoutAScoreKeeperIsLoggedAndStillRemovesTheEnemy) {
  GameObject* player = world->Create("Robot");
  player->AddComponent<PlayerManager>();
  GameObject* e = world->Create("Enemy");
  e->AddComponent<DamageManager>()->HP = 10;
  e->AddComponent<EnemyDead>();
  Run(1);
  Ref<GameObject> enemy(e);
  Hit(e->GetComponent<DamageManager>(), 10, player);
  EXPECT_TRUE(Debug::Contains("has no score keeper"));
  Run(1);
  EXPECT_FALSE(enemy);
}

}  // namespace
}  // namespace sf
