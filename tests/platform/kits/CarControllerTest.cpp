/*
 * Drives a physics car over a flat road by setting input axes, buttons and keys, then checks
 * speed, heading and posture after a number of 1/60 s frames. The fixture builds the road and one
 * car before each test. Most checks are ranges, since springs, tyres and friction shape the
 * outcome. The last test adds a chase camera that finds the car by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/CarCamera.h"
#include "platform/kits/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class CarControllerTest : public test::WorldTest {
protected:
  CarControllerTest() {
    // A 400 m square of 100 m slabs: line casts onto one huge box lose precision.
    for (int i = -2; i < 2; ++i) {
      // Centres lie at -150, -50, 50 and 150 on both axes, covering -200 to 200. Each slab is 1
      // high and centred at -0.5, so the road surface is at y = 0.
      for (int j = -2; j < 2; ++j) {
        GameObject* road = world->Create("Road");
        road->transform()->setPosition({i * 100.f + 50.f, -0.5f, j * 100.f + 50.f});
        road->AddComponent<BoxCollider>()->size = {100.f, 1.f, 100.f};
      }
    }
    car = MakeCar("Car", {0.f, 1.f, 0.f});
  }
  // Points ctrl at the newest car while car keeps the first one, so after a second call the two
  // members belong to different objects.
  GameObject* MakeCar(const char* name, Vec3 at) {
    GameObject* c = world->Create(name);
    c->transform()->setPosition(at);
    c->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.f};
    c->AddComponent<Rigidbody>()->mass = 1200.f;
    ctrl = c->AddComponent<CarController>();
    return c;
  }
  // Length of the whole velocity, so sliding and bouncing count too; forwardSpeed() is signed and
  // sees only motion along the nose.
  float Speed() const { return glm::length(car->GetComponent<Rigidbody>()->velocity()); }
  GameObject* car = nullptr;
  CarController* ctrl = nullptr;
};

TEST_F(CarControllerTest, RestsOnItsWheelsThenDrivesForwardUnderVertical) {
  GameObject* wheel = world->Create("WheelFL", car);
  ctrl->wheels[0].visual = wheel->transform();
  // The car starts 1 unit up and needs this time to drop and for the springs to settle.
  Run(90);
  EXPECT_EQ(ctrl->groundedWheels(), 4);
  // With the road at height 0, a standing wheel has its centre exactly one radius up.
  EXPECT_NEAR(wheel->transform()->position().y, ctrl->wheelRadius, 0.02f) << "the drawn wheel stands on the road";
  const float restY = car->transform()->position().y;
  EXPECT_GT(restY, 0.3f) << "carried by the springs, the body clear of the road";
  EXPECT_LT(Speed(), 0.05f) << "settled";

  Input::SetAxis("Vertical", 1.f);
  Run(120);
  const Vec3 p = car->transform()->position();
  // Without losses 8 × 2 gives 16; the range leaves room for drag below and a little overshoot
  // above.
  EXPECT_GT(ctrl->forwardSpeed(), 12.f) << "two seconds at 8 units/s² of push";
  EXPECT_LT(ctrl->forwardSpeed(), 16.5f);
  EXPECT_GT(p.z, 10.f);
  EXPECT_NEAR(p.x, 0.f, 0.1f) << "straight ahead without steering";
  EXPECT_GT(car->transform()->up().y, 0.98f);

  Input::SetAxis("Vertical", -1.f);  // against the motion: brakes
  Run(90);
  // From about 16 the stop takes one second, and in the remaining half the car may already creep
  // backwards, hence the absolute value.
  EXPECT_LT(std::abs(ctrl->forwardSpeed()), 2.5f) << "braking at 16 units/s² for 1.5 s stops it";
  Run(120);
  EXPECT_LT(ctrl->forwardSpeed(), -5.f) << "then reverses";
  EXPECT_GT(ctrl->forwardSpeed(), -8.3f) << "no faster than reverseSpeed";
}

TEST_F(CarControllerTest, SteersUnderHorizontalAndStaysUpright) {
  Run(60);
  Input::SetAxis("Vertical", 1.f);
  Run(90);
  Input::SetAxis("Horizontal", 1.f);
  float lowestUp = 1.f;
  // The worst lean is kept frame by frame, as a check at the end would miss a tilt that had
  // already recovered. An up.y of 0.85 is a lean of about 32 degrees.
  for (int i = 0; i < 120; ++i) {
    Run();
    lowestUp = std::min(lowestUp, car->transform()->up().y);
  }
  const float yaw = car->transform()->eulerAngles().y;
  EXPECT_GT(yaw, 40.f) << "turned right (clockwise seen from above)";
  // Guards against a slight left turn, which reads as something like 350 and would pass the first
  // check.
  EXPECT_LT(yaw, 300.f);
  EXPECT_GT(car->transform()->position().x, 3.f) << "and went off to the right";
  EXPECT_GT(lowestUp, 0.85f) << "the car leans in the turn but stays on its wheels";
  EXPECT_EQ(ctrl->groundedWheels(), 4);

  // The other way round.
  Input::SetAxis("Horizontal", -1.f);
  const float before = yaw;
  Run(90);
  // Wrapped so that crossing zero does not matter: going from 20 to 350 gives 330, which wraps to
  // -30, a left turn.
  EXPECT_LT(math::WrapAngle180(car->transform()->eulerAngles().y - before), -10.f);
}

TEST_F(CarControllerTest, RespectsItsTopSpeedAndOnScreenPedals) {
  ctrl->topSpeed = 12.f;
  Run(30);
  Input::SetButton("Accelerate", true);
  float fastest = 0.f;
  // Eight seconds, far longer than reaching 12 takes, and the highest speed is kept so that a
  // brief overshoot counts as well.
  for (int i = 0; i < 480; ++i) {
    Run();
    fastest = std::max(fastest, ctrl->forwardSpeed());
  }
  EXPECT_GT(fastest, 11.f) << "the pedal button drives like the axis";
  EXPECT_LT(fastest, 12.5f) << "never much past the top speed";
  Input::SetButton("Accelerate", false);
  Input::SetButton("Handbrake", true);
  // 12 / (1.2 × 9.81) is about 1.02 s, and 90 frames give 1.5 s.
  Run(90);  // the tyres hold about 1.2 g of braking: a second from 12 units/s
  EXPECT_LT(Speed(), 0.2f);
}

TEST_F(CarControllerTest, RightsItselfAfterTwoSecondsOnItsRoofOrOnR) {
  car->transform()->setRotation(math::Euler(0.f, 30.f, 180.f));
  Run(60);
  EXPECT_LT(car->transform()->up().y, 0.f) << "still on its roof after one second";
  // Brings the total to 2.5 s, which leaves half a second after the two-second limit for the car
  // to come to rest.
  Run(90);
  EXPECT_GT(car->transform()->up().y, 0.95f) << "back on its wheels after two";
  EXPECT_NEAR(car->transform()->eulerAngles().y, 30.f, 5.f) << "heading kept";

  car->transform()->setRotation(math::Euler(0.f, 0.f, 90.f));  // on its side
  Input::SetKey(KeyCode::R, true);
  // The key is down for this single frame, far short of the two-second wait, so only R can have
  // righted the car.
  Run();
  Input::SetKey(KeyCode::R, false);
  EXPECT_GT(car->transform()->up().y, 0.95f) << "R rights it at once";
}

TEST_F(CarControllerTest, ChaseCameraFollowsTheCarInPlayAndCanBeSwitchedOff) {
  GameObject* camObj = world->Create("CarCamera");
  CarCamera* cam = camObj->AddComponent<CarCamera>();
  Run(30);
  ASSERT_NE(cam->chased(), nullptr);
  EXPECT_EQ(cam->chased(), car->transform());
  // The car has not been steered and faces +Z, so behind it simply means a smaller z.
  const Vec3 behind = car->transform()->position() - Vec3(0.f, 0.f, cam->distance);
  EXPECT_NEAR(camObj->transform()->position().z, behind.z, 0.5f);
  EXPECT_GT(camObj->transform()->position().y, car->transform()->position().y + 2.f);
  EXPECT_GT(camObj->transform()->forward().z, 0.8f) << "looks at the car";

  cam->setEnabled(false);
  const Vec3 parked = camObj->transform()->position();
  Input::SetAxis("Vertical", 1.f);
  Run(60);
  EXPECT_EQ(camObj->transform()->position(), parked) << "a disabled camera stays put";
  cam->setEnabled(true);
  // One frame only: the car has driven for a second, and a camera that eased toward it would still
  // be trailing.
  Run();
  EXPECT_NEAR(camObj->transform()->position().z, car->transform()->position().z - cam->distance, 0.5f)
      << "enabled again it jumps to its place behind the car";

  // The car is replaced (a form change): the camera takes the new one.
  Input::SetAxis("Vertical", 0.f);
  // The old car goes inactive before the new one exists, so there is only one active car for the
  // camera to pick.
  car->SetActive(false);
  GameObject* next = MakeCar("Car2", {50.f, 1.f, 0.f});
  Run();
  EXPECT_EQ(cam->chased(), next->transform());
}

}  // namespace
}  // namespace sf
