/*
 * Checks how explosions and collisions push bodies, swap cars for wrecks and clear those wrecks
 * away. Radius blasts find their own targets, so their tests place objects inside and outside the
 * range and let frames pass, while collision smashes are handed a made-up contact through Hit.
 * Wreck supplies tagged templates, and the tests count the spawned copies by tag; the template
 * itself is not counted. Delays are measured in frames of 1/60 s, with checks close to the
 * deadline.
 */
#include <gtest/gtest.h>

#include <memory>

#include "enemies/ExploreBody.h"
#include "enemies/JumpExplosion.h"
#include "enemies/OnCollisionBlast.h"
#include "enemies/OnCollisionBlast1.h"
#include "enemies/RagdollOff.h"
#include "enemies/EnemyTestSupport.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class BlastTest : public test::WorldTest {
protected:
  // Tag and name are the same string, so a copy can be found by the name its template was given.
  GameObject* Wreck(const std::string& name) {
    GameObject* w = world->CreateTemplate(name);
    w->setTag(name);
    return w;
  }
  /// Hands `blaster` a contact with `other`, as the physics step would.
  static void Hit(Behaviour* blaster, GameObject* other) {
    // Only the other object and its transform are filled in; the remaining contact data keeps its
    // defaults.
    Collision c;
    c.gameObject = other;
    c.transform = other->transform();
    blaster->OnCollisionEnter(c);
  }
};

TEST_F(BlastTest, ExploreBodyPushesBodiesInsideTheRadiusOncePerCollider) {
  // Near and Twin stand 19 units away and Far 21, on either side of the default radius of 20. Near
  // and Twin share one distance so that their speeds can be compared directly.
  GameObject* near = test::LooseBody(*world, "Near", {19.f, 0.f, 0.f});
  GameObject* far = test::LooseBody(*world, "Far", {-21.f, 0.f, 0.f});
  GameObject* twin = test::LooseBody(*world, "Twin", {0.f, 0.f, 19.f});
  twin->AddComponent<SphereCollider>()->radius = 0.5f;  // a second collider, same body, same place
  test::TaggedBox(*world, "Wall", {0.f, 0.f, -19.f});    // a collider without a body: skipped
  Run(1);
  GameObject* blast = world->Create("Blast");
  auto* explore = blast->AddComponent<ExploreBody>();
  EXPECT_FLOAT_EQ(explore->radius, 20.f);
  EXPECT_FLOAT_EQ(explore->power, 20.f);
  EXPECT_FLOAT_EQ(explore->upforce, 10.f);
  Run(1);  // starts; the blast is due 0.01 s later
  EXPECT_TRUE(explore->IsInvoking("addexplosion"));
  // Two frames, about 0.033 s, cover the 0.01 s delay and let the push show up in the velocities.
  Run(2);
  const Vec3 vNear = near->GetComponent<Rigidbody>()->velocity();
  const Vec3 vTwin = twin->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vNear.x, 0.f) << "pushed away from the blast";
  EXPECT_GT(vNear.y, 0.f) << "and lifted by the upward modifier";
  EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vec3(0.f)) << "21 units away: untouched";
  // Equal pushes on one body add up, so Twin should be twice as fast as Near; the tolerance is 5
  // percent of Near's speed.
  EXPECT_NEAR(glm::length(vTwin), 2.f * glm::length(vNear), 0.05f * glm::length(vNear))
      << "two colliders in the sphere: two pushes";
  EXPECT_FALSE(blast->isPendingDestroy()) << "the blast object outlives its push";
}

TEST_F(BlastTest, JumpExplosionTurnsEveryTrafficCarIntoARedWreckFor8Seconds) {
  GameObject* red = Wreck("RedWreck");
  GameObject* blue = test::TaggedBox(*world, "BlueCar", {3.f, 0.f, 0.f}, "TrafficCar");
  // Turned by 90 degrees so that a wreck spawned with no rotation would fail the angle check
  // below.
  blue->transform()->setRotation(math::Euler(0.f, 90.f, 0.f));
  blue->AddComponent<BoxCollider>()->center = {0.f, 0.f, 0.3f};  // two colliders: still one wreck
  // Well inside the radius of 10 but with another tag, whereas FarCar has the right tag and stands
  // 30 units away. Each rules out one reason for being smashed.
  GameObject* robot = test::TaggedBox(*world, "Robot", {-3.f, 0.f, 0.f}, "RoboEnemy");
  GameObject* away = test::TaggedBox(*world, "FarCar", {30.f, 0.f, 0.f}, "TrafficCar");
  GameObject* jump = world->Create("Jump");
  auto* je = jump->AddComponent<JumpExplosion>();
  je->radius = 10.f;
  je->RedCarRagdoll = red;
  Run(6);  // 0.1 s at 60 fps
  EXPECT_TRUE(blue->activeSelf());
  // The seventh frame is the first one past the 0.1 s delay.
  Run(1);
  EXPECT_FALSE(blue->activeSelf());
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(away->activeSelf());
  const auto wrecks = world->FindGameObjectsWithTag("RedWreck");
  ASSERT_EQ(wrecks.size(), 1u);
  EXPECT_EQ(wrecks[0]->transform()->position(), blue->transform()->position());
  EXPECT_NEAR(math::Angle(wrecks[0]->transform()->rotation(), blue->transform()->rotation()), 0.f, 1e-3f);
  // The wreck appeared in the seventh frame and lives 480 frames. After 479 more it must still be
  // there, and two later, at 481, it must be gone.
  Run(479);
  EXPECT_EQ(world->CountWithTag("RedWreck"), 1);
  Run(2);
  EXPECT_EQ(world->CountWithTag("RedWreck"), 0) << "removed 8 s after the smash";
  EXPECT_FALSE(blue->isPendingDestroy()) << "the car is only switched off";
}

TEST_F(BlastTest, CollisionSmashPicksTheWreckByColourTag) {
  GameObject* red = Wreck("RedWreck");
  GameObject* blue = Wreck("BlueWreck");
  GameObject* yellow = Wreck("YellowWreck");
  GameObject* smasher = world->Create("Smasher");
  auto* silent = smasher->AddComponent<OnCollisionBlast1>();
  silent->RedCarRagdoll = red;
  silent->BlueCarRagdoll = blue;
  silent->YellowCarRagdoll = yellow;
  struct Case { const char* carTag; const char* wreckTag; };
  // The three Ragdoll tags each choose their own wreck. TrafficCar, which JumpExplosion does
  // smash, is ignored here just like Player, and such a car stays on.
  for (const Case c : {Case{"RagdollYellowCar", "YellowWreck"}, Case{"RagdollBlueCar", "BlueWreck"},
                       Case{"RagdollRedCar", "RedWreck"}, Case{"TrafficCar", nullptr}, Case{"Player", nullptr}}) {
    SCOPED_TRACE(c.carTag);
    GameObject* car = world->Create("Car");
    car->setTag(c.carTag);
    Hit(silent, car);
    if (c.wreckTag) {
      EXPECT_FALSE(car->activeSelf());
      EXPECT_EQ(world->CountWithTag(c.wreckTag), 1);
    } else {
      EXPECT_TRUE(car->activeSelf());
    }
  }
  // One frame more than 7 s, counted from the last smash, so the earlier wrecks are past their
  // time as well.
  Run(7 * 60 + 1);
  EXPECT_EQ(world->CountWithTag("YellowWreck") + world->CountWithTag("BlueWreck") + world->CountWithTag("RedWreck"), 0)
      << "collision wrecks live 7 s";
}

// Time line in frames: first hit at 0, second at 30, run resumes at 60, and the second hit's own
// second would end at 90. The checks at 60 and 105 show that only the first deadline takes effect.
TEST_F(BlastTest, PunchRestartsOnASecondHitAndRunResumesOneSecondAfterTheFirst) {
  auto run = std::make_shared<AnimationClip>("run");
  run->setLength(1.f);
  run->loop = true;
  auto punch = std::make_shared<AnimationClip>("Punch");
  // Three seconds is longer than the stretch tested, so the return to run at one second cannot
  // come from Punch reaching its end.
  punch->setLength(3.f);
  ClipPlayer* clips = nullptr;
  OnCollisionBlast* blast = nullptr;
  {
    World::BuildScope scope(*world);
    GameObject* robot = world->Create("Stomper");
    clips = robot->AddComponent<ClipPlayer>();
    clips->AddClip(run);
    clips->AddClip(punch);
    blast = robot->AddComponent<OnCollisionBlast>();
    blast->RedCarRagdoll = Wreck("RedWreck");
  }
  Run(1);
  ASSERT_TRUE(clips->IsPlaying("run"));

  auto car = [&] {
    GameObject* c = world->Create("Car");
    c->setTag("RagdollRedCar");
    return c;
  };
  Hit(blast, car());
  EXPECT_TRUE(clips->IsPlaying("Punch"));
  Run(30);
  const float punchTimeBefore = clips->time();
  Hit(blast, car());
  EXPECT_LT(clips->time(), punchTimeBefore) << "the second hit restarts Punch";
  Run(30);  // one second after the first hit
  EXPECT_TRUE(clips->IsPlaying("run"));
  EXPECT_FALSE(blast->IsInvoking("OffISAttack")) << "the first call cancels the later one";
  // Goes past frame 90. By now run has played for about 0.75 s; had a second call restarted it at
  // 90, its time would be only about 0.25 s, below the 0.6 checked.
  Run(45);
  EXPECT_TRUE(clips->IsPlaying("run"));
  EXPECT_GT(clips->time(), 0.6f) << "run was not restarted by a second call";
  EXPECT_EQ(world->CountWithTag("RedWreck"), 2);

  GameObject* traffic = world->Create("Traffic");
  traffic->setTag("TrafficCar");
  Hit(blast, traffic);
  EXPECT_TRUE(traffic->activeSelf());
  EXPECT_TRUE(clips->IsPlaying("run")) << "a TrafficCar does not count";
}

// The car is switched off even though no wreck can take its place, so a forgotten template shows
// as a vanished car plus a log line.
TEST_F(BlastTest, MissingWreckLeavesTheCarOffAndIsLogged) {
  GameObject* smasher = world->Create("Smasher");
  auto* silent = smasher->AddComponent<OnCollisionBlast1>();
  GameObject* car = world->Create("Car");
  car->setTag("RagdollBlueCar");
  Hit(silent, car);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(Debug::Contains("no wreck template"));
}

TEST_F(BlastTest, RagdollOffRemovesItsObjectAfter5Seconds) {
  GameObject* wreck = world->Create("Wreck");
  wreck->AddComponent<RagdollOff>();
  // A Ref turns false once its object is destroyed, so it can be tested after the removal, when
  // the raw pointer must no longer be used.
  Ref<GameObject> w(wreck);
  Run(5 * 60);
  EXPECT_TRUE(w);
  Run(2);
  EXPECT_FALSE(w);
}

}  // namespace
}  // namespace sf
