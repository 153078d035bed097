// The hero camera while the robot walks, driven through the move and look axes: third person
// swings round behind a turning robot, and walking in first person stays in first person.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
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

class HeroCameraFollowTest : public test::WorldTest {
protected:
  // The robot on a floor at the origin facing +z, walked by the hero controller.
  HeroCameraFollowTest() {
    camObj = world->Create("HeroCam");
    camera = camObj->AddComponent<Camera>();
    GameObject* floor = world->Create("Floor");
    floor->AddComponent<BoxCollider>()->size = {200.f, 0.1f, 200.f};
    hero = world->Create("Robot");
    hero->setLayer(LayerMask::NameToLayer("Player"));
    hero->transform()->setPosition({0.f, 1.05f, 0.f});
    hero->AddComponent<CharacterController>()->radius = 0.4f;
    hero->AddComponent<HeroController>()->cameraTransform = camObj->transform();
    hc = hero->AddComponent<HeroCamera>();
    hc->cam = camObj->transform();
    hc->collisionLayers = ~LayerMask::Bit(LayerMask::NameToLayer("Player"));
  }
  void Tap(KeyCode k) {
    Input::SetKey(k, true);
    Run();
    Input::SetKey(k, false);
  }
  static float Gap(float a, float b) { return std::fabs(std::remainder(a - b, 360.f)); }

  GameObject* camObj = nullptr;
  Camera* camera = nullptr;
  GameObject* hero = nullptr;
  HeroCamera* hc = nullptr;
};

TEST_F(HeroCameraFollowTest, ThirdPersonSwingsRoundBehindATurningRobot) {
  Input::SetAxis("Vertical", 1.f);
  Input::SetAxis("Horizontal", 1.f);
  Run(120);
  ASSERT_EQ(hc->camState, CameraState::ThirdPerson);
  const float heroYaw = hero->transform()->eulerAngles().y;
  const float camYaw = camObj->transform()->eulerAngles().y;
  EXPECT_GT(Gap(heroYaw, 0.f), 30.f) << "the robot has turned";
  EXPECT_GT(Gap(camYaw, 0.f), 20.f) << "and the camera with it";
  EXPECT_LT(Gap(camYaw, heroYaw), 45.f) << "staying behind it";
}

TEST_F(HeroCameraFollowTest, WalkingInFirstPersonStaysInFirstPerson) {
  Input::SetAxis("Vertical", 1.f);
  Run(5);
  Tap(KeyCode::Alpha1);
  ASSERT_EQ(hc->camState, CameraState::FirstPerson);
  const float fov = camera->fieldOfView;
  Run(30);
  EXPECT_EQ(hc->camState, CameraState::FirstPerson) << "only an idle robot or a key changes the view";
  EXPECT_EQ(camera->fieldOfView, fov);
}

}  // namespace
