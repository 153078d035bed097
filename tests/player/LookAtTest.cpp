/*
 * Checks which target a LookAt turns its object to: the one held by ParentTrans, or the one held
 * by ParentCar when IsCar is set. The two possible targets stand on opposite sides of the gun, so
 * the sign of its forward x tells which was used. Without a target on the chosen side the rotation
 * must stay as it was.
 */
#include <gtest/gtest.h>

#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "player/LookAt.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class LookAtTest : public test::WorldTest {
protected:
  // A foot enemy and a vehicle enemy; only their `target` matters here, so their own cycles are
  // switched off.
  LookAtTest() {
    foot = world->Create("EnemyRobot")->AddComponent<FindTargetAndAttack>();
    foot->setEnabled(false);
    car = world->Create("EnemyCar")->AddComponent<FindTargetAndAttackCar>();
    car->setEnabled(false);
    gun = world->Create("Gun");
    aim = gun->AddComponent<LookAt>();
    aim->ParentTrans = foot;
    aim->ParentCar = car;
    left = world->Create("PlayerLeft");
    // The gun stays at the origin, so aiming here gives a forward x of -1 and aiming at the other
    // target gives +1.
    left->transform()->setPosition({-10.f, 0.f, 0.f});
    right = world->Create("PlayerRight");
    right->transform()->setPosition({10.f, 0.f, 0.f});
  }
  Vec3 Forward() const { return gun->transform()->forward(); }
  FindTargetAndAttack* foot = nullptr;
  FindTargetAndAttackCar* car = nullptr;
  GameObject* gun = nullptr;
  LookAt* aim = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
};

TEST_F(LookAtTest, AimsAtTheTargetOfTheChosenAttackBehaviour) {
  foot->target = left->transform();
  car->target = right->transform();
  // One frame is enough for the full turn; a gradual turn would miss the tolerance.
  Run();
  EXPECT_NEAR(Forward().x, -1.f, 1e-4f) << "on foot";
  aim->IsCar = true;
  Run();
  EXPECT_NEAR(Forward().x, 1.f, 1e-4f) << "the vehicle's target";
}

TEST_F(LookAtTest, WithoutATargetTheRotationStays) {
  // A heading of 45 degrees points at neither target and is not the identity, so both a turn and a
  // reset would show.
  const Quat start = math::Euler(0.f, 45.f, 0.f);
  gun->transform()->setRotation(start);
  // If the code fell back to the other behaviour's target, the gun would swing to 90 degrees.
  car->target = right->transform();  // not the one asked for
  Run(3);
  EXPECT_NEAR(math::Angle(gun->transform()->rotation(), start), 0.f, 1e-3f) << "foot enemy has no target";
  aim->IsCar = true;
  car->target = nullptr;
  foot->target = left->transform();
  Run(3);
  EXPECT_NEAR(math::Angle(gun->transform()->rotation(), start), 0.f, 1e-3f) << "vehicle enemy has no target";
  aim->ParentCar = nullptr;
  Run();
  EXPECT_NEAR(math::Angle(gun->transform()->rotation(), start), 0.f, 1e-3f) << "no vehicle behaviour set";
}

}  // namespace
