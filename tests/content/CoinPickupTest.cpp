// The city's coins: where the shipped layout puts them, and what the player sees when the flying
// car takes one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "level/MyGameManager.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/FlightModel.h"
#include "player/PlayerController.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class CoinPickupTest : public test::GameSceneTest {};

TEST_F(CoinPickupTest, NoCoinStandsInTheRobotsWayAtASpawnPoint) {
  // From the chase camera behind a robot on its spawn point, a coin low on the street straight
  // ahead spins inside the robot's body. Such a coin must lie at least a lane to the side.
  constexpr float kLane = 4.f;      // units to the side of the spawn's line of sight
  constexpr float kAhead = 40.f;    // units ahead of the spawn point looked along
  constexpr float kHeadroom = 8.f;  // coins higher up float clear of the robot
  const content::LevelData shipped = content::LevelData::Load(SHIFTFORM_SOURCE_DIR "/data/levels.json");
  ASSERT_TRUE(shipped.fromFile);
  const content::LevelData builtIn = content::LevelData::BuiltIn();
  for (const content::LevelData* data : {&shipped, &builtIn}) {
    SCOPED_TRACE(data == &shipped ? "data/levels.json" : "the built-in layout");
    ASSERT_FALSE(data->city.coins.empty());
    std::vector<std::pair<std::string, content::Pose>> spawns{{data->freeMode.name, data->freeMode.spawn}};
    for (const content::LevelInfo& level : data->levels) spawns.emplace_back(level.name, level.spawn);
    for (const auto& [name, spawn] : spawns) {
      const float yaw = spawn.yaw * math::kDeg2Rad;
      const Vec3 forward(std::sin(yaw), 0.f, std::cos(yaw));
      for (const Vec3& coin : data->city.coins) {
        if (coin.y - spawn.position.y > kHeadroom) continue;
        Vec3 to = coin - spawn.position;
        to.y = 0.f;
        const float ahead = glm::dot(to, forward);
        const float aside = glm::length(to - forward * ahead);
        EXPECT_FALSE(ahead > -2.f && ahead < kAhead && aside < kLane)
            << "the coin at (" << coin.x << ", " << coin.y << ", " << coin.z << ") is in front of the spawn of " << name;
      }
    }
  }
}

TEST_F(CoinPickupTest, TakingACoinBurstsGoldGlitterAroundTheFlyingCar) {
  PlayPastBriefing(2, 1, 1);
  Press(KeyCode::E);
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(10);
  GameObject* fly = gm->CarFlying.get();
  ASSERT_NE(fly, nullptr);
  ParticleEffect* sparkle = fly->GetComponent<PlayerController>()->coinsparti.get();
  ASSERT_NE(sparkle, nullptr) << "the flying car has a coin effect";
  ASSERT_TRUE(sparkle->transform()->IsChildOf(fly->transform())) << "its own, not the template's";
  EXPECT_EQ(sparkle->particleCount(), 0) << "nothing glitters before a coin is taken";

  Ref<GameObject> coin = world->FindWithTag("PickPoint");
  ASSERT_TRUE(coin);
  const int before = Preferences::Instance()->Coins();
  fly->GetComponent<FlightModel>()->speed = 0.f;  // hover where it is put
  fly->transform()->setPosition(coin->transform()->position());
  Run(3);
  EXPECT_GT(Preferences::Instance()->Coins(), before);
  EXPECT_GT(sparkle->particleCount(), 10) << "the pick-up bursts around the car";
  EXPECT_EQ(Errors(), "");
}

}  // namespace
