// The enemy vehicle's turret swings its barrel and cannon onto the player it attacks, up at a
// flying car too, where the hull does not tip.
#include <gtest/gtest.h>

#include "content/EnemyPrefabs.h"
#include "enemies/DamageManager.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/LayerMask.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/TestWorld.h"

namespace content {
namespace {

using namespace sf;

class EnemyTurretTest : public test::WorldTest {
protected:
  // Health and the end flag are static, so values left by another suite would otherwise carry over
  // into this one. The ground's top lies at y = 0, where the vehicle stands.
  EnemyTurretTest() {
    MyGameManager::PlayerHealth = 700;
    MyGameManager::GameEnd = false;
    GameObject* ground = world->Create("Ground");
    ground->transform()->setPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->size = {300.f, 1.f, 300.f};
    world->Create("Score")->AddComponent<GameManager>();
  }
  ~EnemyTurretTest() override { MyGameManager::PlayerHealth = 700; }
};

TEST_F(EnemyTurretTest, TurretAimsUpAtAFlyingCar) {
  EnemyPrefabs prefabs(*world);
  GameObject* vehicle = prefabs.Vehicle({0.f, 0.f, 0.f}, {}, false);
  GameObject* car = nullptr;
  {
    World::BuildScope scope(*world);
    car = world->Create("FlyingCar");
    car->setTag("FlyCar");
    car->setLayer(LayerMask::NameToLayer("Player"));
    // Seen from the vehicle's origin, the car is about 28.3 units away on the ground and 14 up, so
    // the direction to it has a y of about 14 / 31.6 = 0.44. That leaves room above the 0.3 by
    // which the barrel must out-tilt the hull.
    car->transform()->setPosition({20.f, 14.f, 20.f});
    car->AddComponent<CapsuleCollider>();
    car->AddComponent<PlayerManager>();
    car->AddComponent<DamageManager>()->HP = 700;
  }
  // Three seconds for the turret to find the car and finish its swing.
  Run(180);
  Transform* mount = vehicle->transform()->Find("TurretMount");
  ASSERT_NE(mount, nullptr);
  const Vec3 toCar = glm::normalize(car->transform()->position() - mount->position());
  // Both vectors have length 1, so the dot product is the cosine of the angle between them: 0.99
  // allows an error of about 8 degrees.
  EXPECT_GT(glm::dot(mount->forward(), toCar), 0.99f) << "the barrel points at the car";
  EXPECT_GT(mount->forward().y, vehicle->transform()->forward().y + 0.3f) << "up at it, where the hull does not tip";
  Transform* cannon = mount->Find("Cannon");
  ASSERT_NE(cannon, nullptr);
  EXPECT_GT(glm::dot(cannon->forward(), toCar), 0.99f) << "the cannon turns with the turret";
  EXPECT_EQ(cannon->gameObject()->GetComponent<WeaponLauncher>()->owner.get(), vehicle) << "its shots are the vehicle's";
}

}  // namespace
}  // namespace content
