// The robot's guns against a real foot robot: shots go where the middle of the robot's camera
// looks, not along the arms.
#include <gtest/gtest.h>

#include <cmath>

#include "content/EnemyPrefabs.h"
#include "content/RigBuilder.h"
#include "content/RigData.h"
#include "content/SceneParts.h"
#include "enemies/DamageManager.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "support/TestWorld.h"

namespace content {
namespace {

using namespace sf;

// The fixture rebuilds a minimal level for one robot: ground, score keeper, camera and the first
// rig of rigs.json. The health and game-end flags are static, so the constructor sets them instead
// of relying on what an earlier test left.
class RobotAimTest : public test::WorldTest {
protected:
  RobotAimTest() {
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
    GameObject* ground = world->Create("Ground");
    ground->transform()->setPosition({0.f, -0.5f, 0.f});
    // One unit thick and centred at y = -0.5, so the top face lies at y = 0, the height at which
    // robot and enemy are placed.
    ground->AddComponent<BoxCollider>()->size = {300.f, 1.f, 300.f};
    world->Create("Score")->AddComponent<GameManager>();
    camera = world->Create("RobotCamera");
    camera->AddComponent<Camera>();
    // BuildPlayerRig takes the camera and the shot template from here, so both must be filled in
    // before the call below.
    RigShared shared;
    shared.robotCamera = camera->transform();
    shared.shotEffect = BuildShotEffect(*world);
    shared.robotShot = BuildShotTemplate(*world, "Robot shot", Rgb(0.4f, 0.95f, 1.f), 25, 90.f, shared.shotEffect);
    info = RigData::Load(SHIFTFORM_SOURCE_DIR "/data/rigs.json").rigs.at(0);
    robot = BuildPlayerRig(*world, info, 0, shared).robot;
  }
  // The held button and the health are static and would carry over into the next test. The health
  // is restored after the world is gone, so nothing done during its teardown can change it again.
  ~RobotAimTest() override {
    Input::SetButton("Fire1", false);
    world.reset();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
  }
  GameObject* camera = nullptr;
  GameObject* robot = nullptr;
  RigInfo info;
};

TEST_F(RobotAimTest, AShotAlongTheCameraCentreHitsAFootRobotEightUnitsAhead) {
  EnemyPrefabs prefabs(*world);
  GameObject* enemy = prefabs.FootRobot({0.f, 0.f, 8.f}, {}, false);
  DamageManager* health = enemy->GetComponent<DamageManager>();
  robot->transform()->setPosition({0.f, 0.f, 0.f});
  robot->SetActive(true);
  // The camera looks over the robot's head, tilted down onto the enemy's chest (1.35 up).
  HeroCamera* view = robot->GetComponent<HeroCamera>();
  // The pitch is the angle of a right triangle: the height from chest to eye over the 8 units of
  // distance. With a heroHeight of 3, for example, above is 2.5 - 1.35 = 1.15 and the pitch
  // atan2(1.15, 8), about 8 degrees.
  const float above = view->heroHeight / 1.2f - 1.35f;
  camera->transform()->setEulerAngles({std::atan2(above, 8.f) * math::kRad2Deg, 0.f, 0.f});
  view->setEnabled(true);
  robot->GetComponent<HeroWeapon>()->setEnabled(true);
  Run(30);
  // A dot product above 0.9 keeps the view within about 26 degrees of straight ahead. Without this
  // check a camera turned elsewhere would show up only as a missed shot.
  ASSERT_GT(glm::dot(camera->transform()->forward(), math::kForward), 0.9f) << "the camera looks at the enemy";

  Input::SetButton("Fire1", true);
  int frames = 0;
  // Stops at the first damage, or after 90 frames (1.5 s) so that a miss ends in a failed check
  // and not an endless loop.
  while (health->HP == health->HPmax() && frames < 90) {
    Run(1);
    ++frames;
  }
  EXPECT_LT(health->HP, health->HPmax()) << "the enemy 8 units ahead is hit within 1.5 s of firing";
}

}  // namespace
}  // namespace content
