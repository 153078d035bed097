/*
 * Drives a robot through simulated frames and checks how it walks, turns, feeds an animator and
 * reacts to a missing component. The fixture builds a floor, a tagged camera behind the robot and
 * the robot itself, so every test starts from the same standing pose. A test sets an input axis,
 * runs frames so the controller reads it, and then compares the position, the heading or the
 * animator's parameters. An axis keeps its value until it is set again, so a walk goes on across
 * several runs until the test puts the axis back to zero.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class HeroControllerTest : public test::WorldTest {
protected:
  HeroControllerTest() {
    // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0.
    Box("Floor", {0.f, -0.5f, 0.f}, {60.f, 1.f, 60.f});
    cam = world->Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0.f, 3.f, -6.f});
    cam->AddComponent<Camera>();
    hero = world->Create("Robot");
    // Half of the height of 2 is 1, so starting at 1.05 leaves a small gap of 0.05 instead of an
    // overlap with the floor.
    hero->transform()->setPosition({0.f, 1.05f, 0.f});
    CharacterController* cc = hero->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 2.f;
    ctrl = hero->AddComponent<HeroController>();
    ctrl->moveSpeed = 5.f;
  }
  void Box(const char* name, Vec3 pos, Vec3 size) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
  }
  Vec3 Pos() const { return hero->transform()->position(); }
  GameObject* cam = nullptr;
  GameObject* hero = nullptr;
  HeroController* ctrl = nullptr;
};

TEST_F(HeroControllerTest, WalksAwayFromTheCameraAndStopsAtAWall) {
  Box("Wall", {0.f, 1.f, 8.f}, {10.f, 4.f, 1.f});  // its near face at z = 7.5
  // Ten idle frames let the robot settle on the floor before its standing height is recorded for
  // the later comparison.
  Run(10);
  const float standY = Pos().y;
  EXPECT_NEAR(Pos().z, 0.f, 1e-3f) << "no input: stands still";
  EXPECT_EQ(ctrl->verticalInput(), 0.f);

  Input::SetAxis("Vertical", 1.f);
  Run(60);
  EXPECT_NEAR(Pos().z, 5.f, 0.2f) << "one second at 5 units/s";
  EXPECT_NEAR(Pos().x, 0.f, 1e-3f);
  EXPECT_NEAR(Pos().y, standY, 0.05f) << "it walks on the floor, neither sinking nor rising";
  EXPECT_FLOAT_EQ(ctrl->verticalInput(), 1.f);
  EXPECT_FLOAT_EQ(ctrl->horizontalInput(), 0.f);

  Run(120);
  // With a radius of 0.4 the centre should come to rest near 7.5 - 0.4 = 7.1; the two bounds
  // accept 7.0 to 7.15.
  EXPECT_LT(Pos().z, 7.5f - 0.35f) << "the wall stops it";
  EXPECT_GT(Pos().z, 7.5f - 0.5f) << "right in front of the wall";

  Input::SetAxis("Vertical", 0.f);
  Run();
  EXPECT_EQ(ctrl->verticalInput(), 0.f);
  EXPECT_FALSE(ctrl->isMoving());
}

TEST_F(HeroControllerTest, InputIsTakenRelativeToTheCameraView) {
  // The pitch matters: a view direction merely flattened onto the ground would shrink to cos 20 =
  // 0.94, giving about 2.35 instead of 2.5, just outside the tolerance.
  cam->transform()->setEulerAngles({20.f, 90.f, 0.f});  // looks down a little, toward +X
  Input::SetAxis("Vertical", 1.f);
  Run(30);
  EXPECT_NEAR(Pos().x, 2.5f, 0.15f) << "up on the stick walks the way the camera looks, at full speed";
  EXPECT_NEAR(Pos().z, 0.f, 1e-3f);
  Input::SetAxis("Vertical", 0.f);
  Input::SetAxis("Horizontal", -1.f);
  const Vec3 before = Pos();
  Run(30);
  EXPECT_NEAR(Pos().z - before.z, 2.5f, 0.15f) << "left of a camera looking along +X is +Z";
}

TEST_F(HeroControllerTest, TurnsTowardItsWalkOnlyWhileAllowed) {
  ctrl->canTurn = false;
  Input::SetAxis("Horizontal", 1.f);
  // Twenty frames at 5 units/s cover about 1.67 units, enough to pass the distance check below.
  Run(20);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 0.f, 1e-3f) << "strafes without turning";
  EXPECT_GT(Pos().x, 1.f);
  EXPECT_FLOAT_EQ(ctrl->horizontalInput(), 1.f);

  ctrl->canTurn = true;
  Run(5);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 45.f, 1.f) << "540 degrees/s: 45 degrees in 5 frames";
  // Ten more frames could turn it by another 90 degrees, so stopping at 90 shows that the turn
  // ends at the walking direction.
  Run(10);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 90.f, 1e-2f) << "faces where it walks, no further";
}

TEST_F(HeroControllerTest, DrivesTheAnimatorParametersItHas) {
  Animator* anim = hero->AddComponent<Animator>();
  // Two parameters are declared and "Grounded" is deliberately left out, so that the last check
  // can tell whether the controller logs about it.
  anim->AddBool("Walk");
  anim->AddFloat("Speed");
  ctrl->animator = anim;
  Input::SetAxis("Vertical", 0.5f);
  Run(30);
  EXPECT_TRUE(anim->GetBool("Walk"));
  EXPECT_NEAR(anim->GetFloat("Speed"), 2.5f, 0.1f) << "half stick, half speed";
  Input::SetAxis("Vertical", 0.f);
  Run(2);
  EXPECT_FALSE(anim->GetBool("Walk"));
  EXPECT_NEAR(anim->GetFloat("Speed"), 0.f, 1e-3f);
  EXPECT_FALSE(Debug::Contains("Grounded")) << "parameters the animator lacks are left alone, unlogged";
}

TEST_F(HeroControllerTest, WithoutACharacterControllerItWarnsOnce) {
  // The fixture's robot has its CharacterController, so the one warning counted over five frames
  // can come from this object alone.
  GameObject* lone = world->Create("Lone");
  lone->AddComponent<HeroController>();
  Input::SetAxis("Vertical", 1.f);
  Run(5);
  EXPECT_EQ(Debug::Count("needs a CharacterController"), 1);
  EXPECT_EQ(lone->transform()->position(), Vec3(0.f));
}

}  // namespace
}  // namespace sf
