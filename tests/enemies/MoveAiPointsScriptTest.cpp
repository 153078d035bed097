/*
 * Checks a mover that drives toward its target waypoint and takes the next one from each waypoint
 * it touches. Every frame it steps toward the target; entering a trigger tagged "AIPOINT" replaces
 * the target with the nextPoint of that object's NextAiPointAssign. The chain test lets the
 * physics raise those triggers, while the others test the stepping alone or call OnTriggerEnter
 * directly.
 */
#include "enemies/MoveAiPointsScript.h"

#include <gtest/gtest.h>

#include "enemies/NextAiPointAssign.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class MoveAiPointsScriptTest : public test::WorldTest {
protected:
  // Tag, trigger and NextAiPointAssign are all needed for a hand-over: without the tag the touch
  // is ignored, and without the component it is only logged.
  GameObject* Waypoint(const std::string& name, const Vec3& pos) {
    GameObject* p = world->Create(name);
    p->setTag("AIPOINT");
    p->transform()->setPosition(pos);
    auto* trigger = p->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    p->AddComponent<NextAiPointAssign>();
    return p;
  }
  GameObject* Mover(const Vec3& pos, float speed) {
    GameObject* m = world->Create("Car");
    m->transform()->setPosition(pos);
    m->AddComponent<BoxCollider>();
    auto* rb = m->AddComponent<Rigidbody>();
    // Kinematic, so the script alone moves the car while its body still takes part in trigger
    // events.
    rb->isKinematic = true;
    auto* move = m->AddComponent<MoveAiPointsScript>();
    move->speed = speed;
    return m;
  }
};

TEST_F(MoveAiPointsScriptTest, StepsAtSpeedFacingTheTargetAndNeverOvershoots) {
  GameObject* a = world->Create("A");
  a->transform()->setPosition({0.f, 0.f, 1.f});
  GameObject* car = world->Create("Car");
  auto* move = car->AddComponent<MoveAiPointsScript>();
  move->target = a->transform();
  move->speed = 30.f;  // half a unit per frame at 60 fps
  Run(1);
  EXPECT_NEAR(car->transform()->position().z, 0.5f, 1e-5f);
  EXPECT_NEAR(glm::dot(car->transform()->forward(), math::kForward), 1.f, 1e-5f);
  Run(1);
  EXPECT_NEAR(car->transform()->position().z, 1.f, 1e-5f);
  // Two steps of 0.5 already cover the 1 unit to the target, so these three frames must add
  // nothing.
  Run(3);
  EXPECT_NEAR(car->transform()->position().z, 1.f, 1e-5f) << "stops on the target";
}

TEST_F(MoveAiPointsScriptTest, FollowsTheChainThroughTriggersAndIgnoresOtherTags) {
  GameObject* p1 = Waypoint("P1", {0.f, 0.f, 10.f});
  GameObject* p2 = Waypoint("P2", {10.f, 0.f, 10.f});
  p1->GetComponent<NextAiPointAssign>()->SetNextPoint(p2->transform());
  // Naming itself as the next point ends the chain: each touch hands back the same target.
  p2->GetComponent<NextAiPointAssign>()->nextPoint = p2->transform();  // holds the mover there
  GameObject* decoy = world->Create("Decoy");
  decoy->setTag("TrafficCar");
  decoy->transform()->setPosition({0.f, 0.f, 5.f});
  decoy->AddComponent<BoxCollider>()->isTrigger = true;

  GameObject* car = Mover({0.f, 0.f, 0.f}, 6.f);
  auto* move = car->GetComponent<MoveAiPointsScript>();
  move->target = p1->transform();
  // 60 frames at 6 units per second bring the car to z = 6, beyond the decoy at 5. In the next 60
  // its 1-unit box meets P1's 0.5 radius near z = 9, before its centre reaches the point.
  Run(60);  // past the decoy, which changes nothing
  EXPECT_EQ(move->target.get(), p1->transform());
  Run(60);  // reaches P1's trigger: heads for P2
  EXPECT_EQ(move->target.get(), p2->transform());
  // 180 frames allow 18 units for a leg of about 10, so the car has arrived and stood still well
  // before the check.
  Run(180);
  EXPECT_NEAR(glm::distance(car->transform()->position(), p2->transform()->position()), 0.f, 1e-3f);
  EXPECT_EQ(move->target.get(), p2->transform());
}

TEST_F(MoveAiPointsScriptTest, MissingPiecesAreLoggedAndNothingElseHappens) {
  GameObject* car = world->Create("Car");
  auto* move = car->AddComponent<MoveAiPointsScript>();
  // Three frames without a target must log the message once, not once per frame.
  Run(3);
  EXPECT_EQ(Debug::Count("has no target waypoint"), 1);
  GameObject* bare = world->Create("Bare");
  bare->setTag("AIPOINT");
  auto* c = bare->AddComponent<BoxCollider>();
  move->target = bare->transform();
  // Called by hand, so neither a body nor a real overlap is needed. The old target must survive,
  // since there is no next point to take.
  move->OnTriggerEnter(c);
  EXPECT_TRUE(Debug::Contains("has no NextAiPointAssign"));
  EXPECT_EQ(move->target.get(), bare->transform());
}

}  // namespace
}  // namespace sf
