/*
 * Flies a car through FlightModel with commands sent before every frame, then checks position,
 * heading, pitch and roll against rates multiplied by time. The first fixture's car has no
 * Rigidbody and starts 50 units up at speed 20; one test adds a physics car and a wall. Commands
 * last for one frame only, which is why Fly repeats them. The closing tests cover finding weapons
 * in a copied rig and the camera that follows a target through several views.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/FlightModel.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Degrees from +Z toward +X, between -180 and 180: a forward of (1, 0, 0) gives atan2(1, 0) = 90.
float Heading(const Transform* t) {
  const Vec3 f = t->forward();
  return math::kRad2Deg * std::atan2(f.x, f.z);
}
// The forward vector has length 1, so its y is the sine of the climb angle: 0.5 means 30 degrees.
float NoseUp(const Transform* t) { return math::kRad2Deg * std::asin(t->forward().y); }
// Positive when the right side is low. It folds back past 90 degrees: a roll of 120 reads as 60,
// so it suits only smaller rolls.
float RightWingDown(const Transform* t) { return math::kRad2Deg * std::asin(-t->right().y); }

class FlightModelTest : public test::WorldTest {
protected:
  FlightModelTest() {
    car = world->Create("FlyCar");
    car->transform()->setPosition({0.f, 50.f, 0.f});
    flight = car->AddComponent<FlightModel>();
    flight->speed = 20.f;
  }
  // Frames of 1/60 s with the same commands sent before each, as an input adapter does.
  void Fly(int frames, Vec2 axis, float turn = 0.f, float speedUp = 0.f) {
    // Sending once before a longer Run would steer the first frame only, because the model forgets
    // its commands after use.
    for (int i = 0; i < frames; ++i) {
      flight->AxisControl(axis);
      flight->TurnControl(turn);
      flight->SpeedUp(speedUp);
      Run();
    }
  }
  Transform* T() const { return car->transform(); }
  GameObject* car = nullptr;
  FlightModel* flight = nullptr;
};

TEST_F(FlightModelTest, FliesStraightAtItsSpeedAndSpeedsUpToItsLimit) {
  Fly(60, {0.f, 0.f});
  EXPECT_NEAR(T()->position().z, 20.f, 0.5f);
  EXPECT_NEAR(T()->position().y, 50.f, 1e-3f) << "it holds its height by itself";

  Fly(30, {0.f, 0.f}, 0.f, 1.f);
  EXPECT_NEAR(flight->speed, 30.f, 0.5f) << "half a second at 20 units/s²";
  // Two more seconds would add 40 to the 30 already reached, so the exact match shows a cut at the
  // limit.
  Fly(120, {0.f, 0.f}, 0.f, 1.f);
  EXPECT_FLOAT_EQ(flight->speed, flight->maxSpeed);
  // Ten seconds at 20 units/s² is ample to get from the top speed down to the lowest.
  Fly(600, {0.f, 0.f}, 0.f, -1.f);
  EXPECT_FLOAT_EQ(flight->speed, flight->minSpeed) << "slows to a hover, not backwards";
  const Vec3 still = T()->position();
  Fly(10, {0.f, 0.f});
  EXPECT_NEAR(glm::length(T()->position() - still), 0.f, 1e-4f);
}

TEST_F(FlightModelTest, ClimbsWithTheAxisAndTurnsWithTheTurnCommand) {
  Fly(30, {0.f, 1.f});
  EXPECT_NEAR(NoseUp(T()), 30.f, 1.f) << "60 degrees/s of pitch for half a second";
  const float y = T()->position().y;
  // With the nose at 30 degrees and speed 20 the climb is 20 × sin 30 = 10 units in a second.
  Fly(60, {0.f, 0.f});
  EXPECT_GT(T()->position().y, y + 8.f) << "climbs along the raised nose";

  // The nose stayed up without input during the last second, so an equal push down is needed to
  // level it.
  Fly(30, {0.f, -1.f});
  EXPECT_NEAR(NoseUp(T()), 0.f, 1.f);
  Fly(60, {0.f, 0.f}, 1.f);
  EXPECT_NEAR(Heading(T()), 60.f, 6.f) << "a second of full right turn";
  EXPECT_GT(T()->position().x, 3.f);
  Fly(60, {0.f, 0.f}, -1.f);
  EXPECT_NEAR(Heading(T()), 0.f, 12.f) << "and back";
}

TEST_F(FlightModelTest, RollsOnTheAxisBanksIntoATurnAndLevelsOut) {
  Fly(30, {1.f, 0.f});
  EXPECT_NEAR(RightWingDown(T()), 60.f, 2.f) << "120 degrees/s of roll for half a second";
  const float before = Heading(T());
  // No turn command is sent here, so any change of heading comes from the bank alone.
  Fly(30, {0.f, 0.f});
  EXPECT_GT(Heading(T()) - before, 5.f) << "a banked car turns toward its low wing";
  Fly(240, {0.f, 0.f});
  EXPECT_NEAR(RightWingDown(T()), 0.f, 1.f) << "with no roll input it levels out";
}

TEST_F(FlightModelTest, SimpleControlKeepsTheCarLevelAndItsNoseWithinLimits) {
  flight->simpleControl = true;
  // In free flight this command would roll the car by 120 degrees in a second.
  Fly(60, {1.f, 0.f});
  EXPECT_NEAR(RightWingDown(T()), 0.f, 0.5f) << "no free roll in simple control";
  Fly(120, {0.f, 1.f});
  EXPECT_NEAR(NoseUp(T()), flight->maxPitch, 0.5f);
  // Two seconds up, then one down, ends level: what was asked beyond the limit is not stored up,
  // or the nose would still be raised.
  Fly(60, {0.f, -1.f});
  EXPECT_NEAR(NoseUp(T()), 0.f, 0.5f);
  Fly(60, {0.f, 0.f}, 1.f);
  EXPECT_GT(RightWingDown(T()), 20.f) << "it banks into the turn by itself";
  Fly(120, {0.f, 0.f});
  EXPECT_NEAR(RightWingDown(T()), 0.f, 1.f);
}

TEST_F(FlightModelTest, WithoutDirectVelocityItSlidesThroughTurns) {
  // The bounds are for the cosine between the direction of travel and the nose: 1 is straight
  // along it, 0 is sideways.
  struct Case { bool direct; float minAlong, maxAlong; };
  for (const Case c : {Case{true, 0.99f, 1.01f}, Case{false, 0.f, 0.9f}}) {
    // The first case leaves the car facing +X, so the second must start again from +Z.
    T()->setRotation(math::Identity());
    flight->directVelocity = c.direct;
    flight->speed = 30.f;
    Fly(60, {0.f, 0.f});
    T()->setRotation(math::Euler(0.f, 90.f, 0.f));  // suddenly facing +X
    // A tenth of a second after the jump: direct velocity already follows the nose, while sliding
    // still carries the car largely toward +Z.
    Fly(6, {0.f, 0.f});
    const float along = glm::dot(math::Normalized(flight->velocity()), T()->forward());
    EXPECT_GE(along, c.minAlong) << (c.direct ? "direct" : "sliding");
    EXPECT_LE(along, c.maxAlong) << (c.direct ? "direct" : "sliding");
  }
  // The loop ends with directVelocity false, so this checks that sliding flight also lines up
  // given four seconds.
  Fly(240, {0.f, 0.f});
  EXPECT_GT(glm::dot(math::Normalized(flight->velocity()), T()->forward()), 0.99f) << "the slide dies out";
}

TEST_F(FlightModelTest, CommandsOfAFrameAddUpAndNeverClimbPastTheCeiling) {
  // Sent by hand and not through Fly, so that several commands gather before a single frame. The
  // turns add up to 1 - 0.25 = 0.75.
  flight->AxisControl({0.25f, 0.5f});
  flight->TurnControl(1.f);
  flight->TurnControl(-0.25f);
  flight->SpeedUp(0.5f);
  EXPECT_EQ(flight->commands().turnCount, 2);
  Run();
  EXPECT_FLOAT_EQ(flight->lastCommands().turn, 0.75f);
  EXPECT_EQ(flight->lastCommands().axis, Vec2(0.25f, 0.5f));
  EXPECT_EQ(flight->commands().turnCount, 0) << "used once, then forgotten";

  // Only 5 units above the start, which a climb at about 20 units a second soon reaches. The two
  // bounds below then show that the car stays at the ceiling and does not sink away.
  flight->maxAltitude = 55.f;
  Fly(90, {0.f, 1.f});
  Fly(120, {0.f, 0.f});
  EXPECT_LE(T()->position().y, 55.f + 1e-3f);
  EXPECT_GT(T()->position().y, 54.f);
}

TEST_F(FlightModelTest, AFrozenGameHoldsTheCarAndARigidBodyCarIsStoppedByWalls) {
  Time::setTimeScale(0.f);
  // Full commands in every direction, yet with no time passing neither position nor speed may
  // change, so the position is compared exactly.
  Fly(30, {0.f, 1.f}, 1.f, 1.f);
  EXPECT_EQ(T()->position(), Vec3(0.f, 50.f, 0.f));
  EXPECT_FLOAT_EQ(flight->speed, 20.f);
  Time::setTimeScale(1.f);

  GameObject* body = world->Create("BodyCar");
  // Set 100 units to the side so that the first car, still flying, stays out of the way.
  body->transform()->setPosition({100.f, 50.f, 0.f});
  body->AddComponent<BoxCollider>()->size = {2.f, 1.f, 4.f};
  body->AddComponent<Rigidbody>()->mass = 800.f;
  FlightModel* f2 = body->AddComponent<FlightModel>();
  f2->speed = 20.f;
  GameObject* wall = world->Create("Tower");
  // Centred at z = 15 and 2 deep, so the near face is at 14. With half a car length of 2, the body
  // stops with its centre near 12; unhindered it would reach 40 in two seconds.
  wall->transform()->setPosition({100.f, 50.f, 15.f});
  wall->AddComponent<BoxCollider>()->size = {20.f, 40.f, 2.f};
  Run(30);
  EXPECT_NEAR(body->transform()->position().y, 50.f, 0.05f) << "no falling: the flight model holds it up";
  EXPECT_GT(body->transform()->position().z, 8.f);
  Run(90);
  EXPECT_LT(body->transform()->position().z, 14.f - 1.9f) << "the tower stops it";
}

TEST_F(FlightModelTest, FindsItsWeaponControllerAmongItsParts) {
  GameObject* tmpl = world->CreateTemplate("FlyCarRig");
  GameObject* guns = world->Create("Guns", tmpl);
  guns->AddComponent<WeaponController>();
  world->Create("Gun", guns)->AddComponent<WeaponLauncher>();
  tmpl->AddComponent<FlightModel>();
  GameObject* rig = Instantiate(tmpl, Vec3(0.f), math::Identity());
  FlightModel* fm = rig->GetComponent<FlightModel>();
  ASSERT_TRUE(fm->weaponController);
  // The link must lead to the copy's own guns and not back to the template's.
  EXPECT_TRUE(fm->weaponController->transform()->IsChildOf(rig->transform()));
}

class FlightViewTest : public test::WorldTest {};

TEST_F(FlightViewTest, FollowsItsTargetAndSwitchesToTheNextView) {
  GameObject* car = world->Create("FlyCar");
  car->transform()->setPosition({10.f, 40.f, 0.f});
  // The roll of 20 degrees separates the two views: the chase view must ignore it, and the cockpit
  // must show it, with up.y near cos 20 = 0.94.
  car->transform()->setEulerAngles({0.f, 90.f, 20.f});  // heading +X, rolled
  GameObject* camObj = world->Create("AirCamera");
  Camera* cam = camObj->AddComponent<Camera>();
  FlightView* view = camObj->AddComponent<FlightView>();
  view->SetTarget(car);
  Run();
  const Vec3 p = camObj->transform()->position();
  EXPECT_NEAR(p.x, 10.f - 11.f, 1e-3f) << "chase: 11 units behind along the heading";
  EXPECT_NEAR(p.y, 43.f, 1e-3f) << "3 above, whatever the roll";
  EXPECT_NEAR(camObj->transform()->up().y, 1.f, 0.02f) << "the chase camera does not roll";
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);

  view->SwitchCamera();
  Run();
  EXPECT_EQ(view->currentView, 1);
  EXPECT_LT(glm::length(camObj->transform()->position() - car->transform()->position()), 1.5f) << "cockpit";
  EXPECT_LT(camObj->transform()->up().y, 0.97f) << "rolls with the car";
  EXPECT_FLOAT_EQ(cam->fieldOfView, 70.f);
  view->SwitchCamera();
  // From view 1 two more switches go to 2 and back to 0, so there are three views.
  view->SwitchCamera();
  EXPECT_EQ(view->currentView, 0) << "after the last view comes the first";

  GameObject* other = world->Create("Other");
  // Not rotated, so it faces +Z and the chase place is 11 behind, at z = -11. A single frame must
  // bring the camera there from the old target.
  other->transform()->setPosition({-50.f, 20.f, 0.f});
  view->SetTarget(other);
  Run();
  EXPECT_NEAR(camObj->transform()->position().z, -11.f, 1e-3f) << "cuts to the new target at once";
  Destroy(other);
  // The removal comes at the end of the first frame, so the second makes the view run without a
  // target.
  Run(2);
  EXPECT_EQ(view->target.get(), nullptr);
}

}  // namespace
}  // namespace sf
