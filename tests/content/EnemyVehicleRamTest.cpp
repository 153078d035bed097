// An enemy vehicle of the gameplay scene rams the city's traffic: the kinematic vehicle, driven
// by its patrol, meets a kinematic traffic car on its loop and smashes it into the wreck of its
// colour, lurching with its ram clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "support/GameSceneTest.h"

using namespace sf;

namespace {

class EnemyVehicleRamTest : public test::GameSceneTest {
protected:
  /// The city's traffic cars, taken while they all drive (finding by path sees active objects).
  void TakeTraffic() {
    for (int k = 0; k < 8; ++k) {
      GameObject* car = world->Find("Env/Traffic/TrafficCar " + std::to_string(k));
      ASSERT_NE(car, nullptr) << k;
      traffic_.emplace_back(car);
    }
  }
  /// The first traffic car switched off, or nullptr.
  GameObject* SmashedCar() const {
    for (const Ref<GameObject>& car : traffic_)
      if (car && !car->activeSelf()) return car.get();
    return nullptr;
  }
  /// A live wreck of `name` within `range` units of `at`, or nullptr.
  GameObject* WreckNear(const std::string& name, const Vec3& at, float range) const {
    for (GameObject* o : world->AllObjects())
      if (o->name() == name && !o->isTemplate() && o->activeInHierarchy() &&
          glm::distance(o->transform()->position(), at) < range)
        return o;
    return nullptr;
  }

  std::vector<Ref<GameObject>> traffic_;
};

TEST_F(EnemyVehicleRamTest, TheVehicleOfLevelFourSmashesATrafficCarAtTheLoopCorner) {
  // Level 4's enemy vehicle patrols across the north-east corner of the traffic loop; the player
  // stays at the spawn point, far out of its sight.
  PlayPastBriefing(2, 4, 1);
  GameObject* vehicle = world->Find("Level 4/RoboEnemy 3");
  ASSERT_NE(vehicle, nullptr);
  ASSERT_TRUE(vehicle->activeInHierarchy());
  auto* clips = vehicle->GetComponent<ClipPlayer>();
  ASSERT_NE(clips, nullptr);
  EXPECT_TRUE(clips->IsPlaying("run"));
  TakeTraffic();

  GameObject* car = nullptr;
  for (int frame = 0; frame < 120 * 60 && !car; ++frame) {
    Run(1);
    car = SmashedCar();
  }
  ASSERT_NE(car, nullptr) << "no traffic car was smashed in two minutes";
  const Vec3 carAt = car->transform()->position();  // a smashed car keeps its last pose
  const std::string tag = car->tag();
  ASSERT_TRUE(tag == "RagdollRedCar" || tag == "RagdollBlueCar" || tag == "RagdollYellowCar") << tag;
  EXPECT_LT(glm::distance(vehicle->transform()->position(), carAt), 6.f) << "the vehicle rammed it";

  const std::string wreckName = std::string(tag == "RagdollRedCar" ? "RedCarWreck" : tag == "RagdollBlueCar" ? "BlueCarWreck" : "YellowCarWreck") + "(Clone)";
  const Ref<GameObject> wreck = WreckNear(wreckName, carAt, 6.f);
  EXPECT_TRUE(wreck) << "a " << wreckName << " takes the car's place";
  EXPECT_TRUE(clips->IsPlaying("Punch"));
  Run(70);
  EXPECT_TRUE(clips->IsPlaying("run")) << "back to driving a second after the ram";
  EXPECT_TRUE(vehicle->activeInHierarchy()) << "ramming does not hurt the vehicle";
  Run(7 * 60);
  EXPECT_FALSE(wreck) << "the wreck is gone after 7 s";
  EXPECT_FALSE(car->activeSelf()) << "the smashed car stays off";
  EXPECT_EQ(Errors(), "");
}

}  // namespace
