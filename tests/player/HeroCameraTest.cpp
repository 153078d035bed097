/*
 * Drives the hero camera through keys, mouse axes and obstacles, and checks its view state,
 * angles, distances and position against values worked out by hand. Most tests build the rig with
 * Make, set input, run frames and then read the results; input stays set until it is changed, so
 * one setting can act over many frames. Tests with a table of cases replace the world and reset
 * time and input between cases. The rig can be built with or without a hero controller, which
 * decides whether a standing hero is put into orbit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"
#include "platform/kits/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/HeroCamera.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// The expected zoom and easing steps are computed with this value, so it has to equal the frame
// length that Run uses by default.
constexpr float kDt = 1.f / 60.f;

class HeroCameraTest : public test::WorldTest {
protected:
  // A hero standing at the origin facing +z, the camera object apart from it. Without `kit` the
  // rig has no hero controller, so the idle-orbit rule stays out of the way.
  void Make(bool kit = false) {
    // The camera is a root object of its own and not a child of the hero, so its position comes
    // from the camera code and not from the hierarchy.
    camObj = world->Create("HeroCam");
    camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    hero = world->Create("Robot");
    hero->setLayer(LayerMask::NameToLayer("Player"));
    if (kit) {
      // The floor's top is at y 0.05, so the hero starts above it and needs a few frames before
      // its state is read.
      hero->transform()->setPosition({0.f, 1.05f, 0.f});
      auto* cc = hero->AddComponent<CharacterController>();
      cc->radius = 0.4f;
      ctrl = hero->AddComponent<HeroController>();
      ctrl->cameraTransform = camObj->transform();
      Box("Floor", {0.f, 0.f, 0.f}, {60.f, 0.1f, 60.f});
    }
    hc = hero->AddComponent<HeroCamera>();
    hc->cam = camObj->transform();
    // Every layer but the hero's own blocks the view. Otherwise the hero's collider could stop the
    // cast that starts at its head and pull the camera in.
    hc->collisionLayers = ~LayerMask::Bit(LayerMask::NameToLayer("Player"));
  }
  GameObject* Box(const char* name, Vec3 pos, Vec3 size) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // Presses a key for exactly one frame.
  void Tap(KeyCode k) {
    Input::SetKey(k, true);
    Run();
    Input::SetKey(k, false);
  }
  // A new world for the next case of a table.
  void Fresh() {
    // The fixture's object pointers belong to the world destroyed here, so Make has to run before
    // they are used again. Time and input are reset too, so that held keys from one case don't
    // leak into the next.
    world.reset();
    Time::Reset();
    Input::Reset();
    world = std::make_unique<World>();
  }
  Vec3 CamPos() const { return camObj->transform()->position(); }

  GameObject* camObj = nullptr;
  Camera* camera = nullptr;
  GameObject* hero = nullptr;
  HeroController* ctrl = nullptr;
  HeroCamera* hc = nullptr;
};

TEST(HeroCameraClampAngle, WrapsOnlyBeyondAFullTurnThenClamps) {
  struct Case {
    float angle, expected;
  };
  // Limits -50..60 throughout.
  const Case cases[] = {
      {-400.f, -40.f}, {370.f, 10.f}, {360.f, 60.f}, {-360.f, -50.f}, {-361.f, -1.f},
      {361.f, 1.f},    {725.f, 60.f}, {-730.f, -50.f}, {30.f, 30.f},  {-50.f, -50.f},
      {60.f, 60.f},    {61.f, 60.f},  {300.f, 60.f},  {-51.f, -50.f},
  };
  // At most one turn is added or removed, and just for angles strictly beyond 360. So 370 becomes
  // 10, but 725 becomes 365 and is clamped to 60, and exactly 360 is clamped without wrapping. An
  // angle of 300 is not read as -60: it ends at the upper limit.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.angle, -50.f, 60.f), c.expected) << c.angle;
}

TEST_F(HeroCameraTest, ThirdPersonSitsBehindAndAboveTheHero) {
  Make();
  Run();
  EXPECT_EQ(hc->camState, CameraState::ThirdPerson);
  EXPECT_NEAR(CamPos().x, 0.f, 1e-4f);
  // The camera's height is the head height of 2 divided by 1.2, about 1.667, and it stands the
  // full 5 units behind on z.
  EXPECT_NEAR(CamPos().y, 2.f / 1.2f, 1e-4f);
  EXPECT_NEAR(CamPos().z, -5.f, 1e-4f);
  EXPECT_NEAR(glm::dot(camObj->transform()->forward(), math::kForward), 1.f, 1e-5f);
}

TEST_F(HeroCameraTest, StartsFromTheCamerasOwnHeadingAndTilt) {
  Make();
  camObj->transform()->setRotation(math::Euler(-10.f, 30.f, 0.f));  // tilted up, turned right
  Input::SetKey(KeyCode::Alpha3, true);  // orbit: keeps the yaw it has
  Run();
  EXPECT_NEAR(hc->yaw(), 30.f, 1e-3f);
  // An angle of -10 can be read back from a rotation as 350, which ClampAngle would turn into the
  // upper limit. The starting pitch therefore has to be brought to a signed angle first.
  EXPECT_NEAR(hc->pitch(), -10.f, 1e-3f) << "a tilt up must not start clamped to a steep look down";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.f);
}

TEST_F(HeroCameraTest, ZoomIsProportionalToTheDistanceAndStaysWithinItsLimits) {
  Make();
  Run();
  Input::SetAxis("Mouse ScrollWheel", 0.01f);
  Run();
  // 5 - 0.01 x dt x 200 x 5
  const float first = 5.f - 0.01f * kDt * 200.f * 5.f;
  EXPECT_NEAR(hc->desiredDistance(), first, 1e-4f);
  Run();
  EXPECT_NEAR(hc->desiredDistance(), first - 0.01f * kDt * 200.f * first, 1e-4f) << "the step shrinks with the distance";

  struct Case {
    float wheel;
    float limit;
  };
  // The cases share one rig, so each starts where the last ended: in from near 5 to 2, out to 10,
  // then in again. A wheel of 1 asks for a step of more than three times the distance, so the
  // limits are checked in each frame and not just at the end.
  for (const Case& c : {Case{1.f, 2.f}, Case{-1.f, 10.f}, Case{5.f, 2.f}}) {
    Input::SetAxis("Mouse ScrollWheel", c.wheel);
    for (int i = 0; i < 120; ++i) {
      Run();
      ASSERT_GE(hc->desiredDistance(), 2.f);
      ASSERT_LE(hc->desiredDistance(), 10.f);
    }
    EXPECT_FLOAT_EQ(hc->desiredDistance(), c.limit) << c.wheel;
    EXPECT_FLOAT_EQ(hc->finalDistance(), c.limit);
  }
}

TEST_F(HeroCameraTest, AWallSnapsTheCameraInAtOnceAndItEasesOutOnceClear) {
  Make();
  Run(30);
  ASSERT_NEAR(hc->currentDistance(), 5.f, 1e-4f);
  // Between the head and the camera spot, a little in front of the wanted distance.
  GameObject* wall = Box("Wall", {0.f, 1.f, -3.f}, {6.f, 6.f, 0.2f});
  Run();
  // The third-person cast runs from (0, 2, 0) toward (0, 2/1.2 - 1, -4); it meets the face z = -2.9.
  const Vec3 head(0.f, 2.f, 0.f), end(0.f, 2.f / 1.2f - 1.f, -4.f);
  // The wall's near face is at -3 + 0.1 = -2.9, and the cast covers 4 units of z, so it is hit at
  // 0.725 of its length. That length is about 4.216, so the hit is at about 3.057 and the camera
  // stops 0.1 short of it, at 2.957.
  const float t = 2.9f / 4.f;
  const float hitDist = glm::distance(head, head + (end - head) * t);
  EXPECT_NEAR(hc->currentDistance(), hitDist - 0.1f, 1e-3f) << "in the same frame";
  // With a level view the camera lies straight behind the hero, so its z is the negative of the
  // distance.
  EXPECT_NEAR(CamPos().z, -(hitDist - 0.1f), 1e-3f);

  wall->SetActive(false);
  Run();
  const float snapped = hitDist - 0.1f;
  // Moving out covers dt x 5, a twelfth of the remaining gap, in one frame: from 2.957 to about
  // 3.127. Moving in is not eased, or the wall would hide the hero for a while.
  EXPECT_NEAR(hc->currentDistance(), snapped + (5.f - snapped) * kDt * 5.f, 1e-3f) << "one eased step out";
  Run(120);
  EXPECT_NEAR(hc->currentDistance(), 5.f, 0.01f);
}

TEST_F(HeroCameraTest, ThirdPersonCastEndsLowAndShortOrbitCastEndsAtTheCameraSpot) {
  struct Case {
    const char* what;
    Vec3 pos, size;
    bool blocksThirdPerson, blocksOrbit;
  };
  const Case cases[] = {
      // A low wall only the lowered third-person cast reaches.
      {"low wall", {0.f, 0.65f, -3.5f}, {6.f, 1.3f, 0.2f}, true, false},
      // A thin wall just in front of the camera spot, beyond the third-person cast's shortened end.
      {"wall at the spot", {0.f, 2.f, -4.6f}, {6.f, 6.f, 0.1f}, false, true},
  };
  // The low wall is 1.3 high with its face at z -3.4. The third-person cast has sunk to about 0.87
  // there and hits it, while the orbit cast ends at about 1.67, above it. The second wall's face
  // is at z -4.55, beyond the third-person end at -4 but before the camera spot at -5.
  for (const Case& c : cases) {
    for (bool orbit : {false, true}) {
      Fresh();
      Make();
      Box(c.what, c.pos, c.size);
      Input::SetKey(orbit ? KeyCode::Alpha3 : KeyCode::Alpha2, true);
      Run();
      Input::SetKey(orbit ? KeyCode::Alpha3 : KeyCode::Alpha2, false);
      Run(2);
      ASSERT_EQ(hc->camState, orbit ? CameraState::Orbit : CameraState::ThirdPerson);
      // An unblocked camera stays at 5, so 4.9 leaves room for rounding and still counts either
      // wall as a hit.
      const bool pulledIn = hc->currentDistance() < 4.9f;
      EXPECT_EQ(pulledIn, orbit ? c.blocksOrbit : c.blocksThirdPerson) << c.what << (orbit ? " (orbit)" : " (third person)");
    }
  }
}

TEST_F(HeroCameraTest, LeftShiftFreezesThePitchInThirdPersonAndOrbitButNotInFirstPerson) {
  struct Case {
    KeyCode request;
    CameraState state;
    bool frozen;
  };
  for (const Case& c : {Case{KeyCode::Alpha2, CameraState::ThirdPerson, true},
                        Case{KeyCode::Alpha3, CameraState::Orbit, true},
                        Case{KeyCode::Alpha1, CameraState::FirstPerson, false}}) {
    Fresh();
    Make();
    Input::SetKey(c.request, true);  // held: the request wins every frame
    Run();
    ASSERT_EQ(hc->camState, c.state);
    Input::SetAxis("Mouse Y", 1.f);
    Input::SetKey(KeyCode::LeftShift, true);
    const float before = hc->pitch();
    // Three frames of look input would lower the pitch by 12 degrees. A frozen pitch must not move
    // at all, and the first-person one must clearly drop.
    Run(3);
    if (c.frozen) EXPECT_FLOAT_EQ(hc->pitch(), before) << int(c.state);
    else EXPECT_LT(hc->pitch(), before - 1.f) << int(c.state);

    Input::SetKey(KeyCode::LeftShift, false);
    const float free = hc->pitch();
    Run();
    // One frame is 200 x 0.02 = 4 degrees. The factor is fixed, so the step does not depend on the
    // frame length.
    EXPECT_NEAR(hc->pitch(), free - 1.f * 200.f * 0.02f, 1e-3f) << "without Shift: Mouse Y x ySpeed x 0.02";
    hc->invertMouseY = true;
    const float up = hc->pitch();
    Run();
    EXPECT_NEAR(hc->pitch(), up + 4.f, 1e-3f) << "inverted";
  }
}

TEST_F(HeroCameraTest, PitchStaysWithinItsLimitsWhateverTheLookInput) {
  Make();
  Input::SetKey(KeyCode::Alpha2, true);
  for (float look : {1.f, -1.f}) {
    Input::SetAxis("Mouse Y", look);
    // At 4 degrees a frame, 120 frames ask for 480 degrees, far past either limit. Positive look
    // input lowers the pitch, so it ends at -50.
    Run(120);
    // Euler angles may come back as 310 for -50, so they are wrapped to a signed range before
    // comparing.
    const float p = math::WrapAngle180(camObj->transform()->eulerAngles().x);
    EXPECT_NEAR(p, look > 0.f ? -50.f : 60.f, 1e-3f);
  }
  Input::SetKey(KeyCode::Alpha2, false);
  // The look axis is still at -1 and the pitch at 60, so the switch itself has to bring the angle
  // down to 60 / 1.1, about 54.5.
  Input::SetKey(KeyCode::Alpha1, true);
  Run(3);
  const float p = math::WrapAngle180(camObj->transform()->eulerAngles().x);
  EXPECT_NEAR(p, 60.f / 1.1f, 0.01f) << "first person has narrower limits";
}

TEST_F(HeroCameraTest, FirstPersonSitsAtTheLastBoneNamedHeadOrAtTheHeadPointWithoutOne) {
  for (bool withBones : {true, false}) {
    Fresh();
    Make();
    if (withBones) {
      GameObject* body = world->Create("Body", hero);
      // Two bones carry the same name. A search that stopped at the first match would put the
      // camera near (5, 5, 5), far from the expected spot.
      world->Create("head", body)->transform()->setLocalPosition({5.f, 5.f, 5.f});  // a decoy met first
      GameObject* neck = world->Create("Neck", body);
      world->Create("head", neck)->transform()->setLocalPosition({0.f, 1.7f, 0.1f});
    }
    Input::SetKey(KeyCode::Alpha1, true);
    Run(3);
    ASSERT_EQ(hc->camState, CameraState::FirstPerson);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f);
    EXPECT_EQ(hc->hasHeadBone(), withBones);
    // Facing +z, level: head - forward x (-0.15) + up x (2 / 4).
    const Vec3 anchor = withBones ? Vec3(0.f, 1.7f, 0.1f) : Vec3(0.f, 2.f, 0.f);
    // The distance of -0.15 is measured backwards, so being negative it moves the camera 0.15
    // forward, along +z. The height adds 2 / 4 = 0.5 to the anchor.
    const Vec3 expected = anchor + Vec3(0.f, 0.5f, 0.15f);
    EXPECT_NEAR(glm::distance(CamPos(), expected), 0.f, 1e-4f) << withBones;
    EXPECT_FLOAT_EQ(hc->desiredDistance(), -0.15f);
  }
}

TEST_F(HeroCameraTest, LeavingFirstPersonRestartsAtTheNearestZoom) {
  Make();
  Tap(KeyCode::Alpha1);
  Tap(KeyCode::Alpha2);
  // First person leaves the distance at -0.15, outside the normal zoom range. Going back starts
  // from the minimum of 2, not from the 5 the rig began with.
  EXPECT_FLOAT_EQ(hc->desiredDistance(), 2.f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.f);
}

TEST_F(HeroCameraTest, IdleHeroIsOrbitedEvenFromFirstPersonWithoutTouchingTheFieldOfView) {
  Make(true);
  Run(5);
  EXPECT_EQ(hc->camState, CameraState::Orbit) << "a standing hero is orbited";
  EXPECT_FALSE(ctrl->canTurn);
  // A key request beats the idle rule in the frame it is pressed. Once the key is up, the rule
  // takes over again in the next frame.
  Tap(KeyCode::Alpha1);
  EXPECT_EQ(hc->camState, CameraState::FirstPerson);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f);
  Run();
  EXPECT_EQ(hc->camState, CameraState::Orbit) << "the next frame, still standing";
  // Asking for orbit by key sets the field of view to 70, so 80 shows that this orbit was entered
  // by the idle rule.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f) << "the idle rule leaves the field of view alone";

  Input::SetAxis("Mouse X", 1.f);
  Run(3);
  EXPECT_NEAR(hc->yaw(), 3.f * 1.f * 200.f * 0.02f, 1e-3f) << "orbit: the look input turns the camera";
}

TEST_F(HeroCameraTest, WalkingOffFromAnOrbitTurnsTheHeroTowardTheCamera) {
  Make(true);
  Input::SetAxis("Mouse X", 1.f);
  Run(23);  // orbits to a yaw of 23 x 4 = 92 degrees
  // The look input has to stop before walking begins, so that the camera's heading stays at 92
  // while the hero's turn is measured.
  Input::SetAxis("Mouse X", 0.f);
  Run();
  ASSERT_EQ(hc->camState, CameraState::Orbit);
  const float camYaw = camObj->transform()->eulerAngles().y;
  ASSERT_NEAR(camYaw, 92.f, 0.01f);
  const Quat heroBefore = hero->transform()->rotation();

  Input::SetAxis("Vertical", 1.f);
  Run();
  EXPECT_EQ(hc->camState, CameraState::ThirdPerson);
  EXPECT_TRUE(ctrl->canTurn);
  // The hero still faces 0 and a quarter of 92 is 23 degrees. The wide bounds leave room for what
  // the hero controller adds in the same frame.
  const float turned = math::Angle(heroBefore, hero->transform()->rotation());
  EXPECT_GT(turned, 10.f) << "a quarter of the way toward the camera's heading";
  EXPECT_LT(turned, 30.f);
  Run(5);
  EXPECT_EQ(hc->camState, CameraState::ThirdPerson) << "moving on: third person stays";
}

TEST_F(HeroCameraTest, TurnsItsTargetWithTheLookInputOnlyWhileNoMoveAxisIsPressed) {
  Make();
  GameObject* turret = world->Create("Turret");
  hc->Rotatetarget = turret->transform();
  hc->roateSpeed = 90.f;
  Input::SetAxis("Mouse X", 1.f);
  // Sixty frames make one second, so the full look input turns the target by 90 degrees.
  Run(60);
  EXPECT_NEAR(turret->transform()->eulerAngles().y, 90.f, 0.05f) << "90 degrees per second per unit";
  // The look input stays at 1 throughout, so only the move axis can be what stops the turning. The
  // negative half value shows that direction and strength do not matter.
  for (const char* axis : {"Horizontal", "Vertical"}) {
    for (float v : {1.f, -0.5f}) {
      Input::SetAxis(axis, v);
      const float before = turret->transform()->eulerAngles().y;
      Run(10);
      EXPECT_FLOAT_EQ(turret->transform()->eulerAngles().y, before) << axis << " " << v;
    }
    // Cleared so that the second axis is tested alone.
    Input::SetAxis(axis, 0.f);
  }
}

TEST_F(HeroCameraTest, ARigWithoutItsCameraObjectIsReportedAndDoesNothing) {
  // Built by hand because Make would assign the camera. Several frames are run to show that the
  // updates after the report also cope without one.
  hero = world->Create("Robot");
  hc = hero->AddComponent<HeroCamera>();
  Run(3);
  EXPECT_TRUE(Debug::Contains("has no camera object"));
}

}  // namespace
