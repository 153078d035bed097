// Taking off from and beside the landing pads, and landing on one, played through the keys, the
// car's FLY button and the flight axes in the real gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class LandingPadTest : public test::GameSceneTest {
protected:
  // Plays `level` (0: the free mode) with the first robot, turns it into the car and takes off.
  void TakeOff(int level) {
    PlayPastBriefing(level == 0 ? 1 : 2, level == 0 ? 1 : level, 1);
    Input::SetKey(KeyCode::E, true);
    Run(1);
    Input::SetKey(KeyCode::E, false);
    Run(150);
    ASSERT_EQ(MyGameManager::CurPlayerType, 2) << "the robot became the car";
    ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
    Run(2);
  }
  Vec3 Flyer() const { return gm->CarFlying->transform()->position(); }
  static int Logged(const std::string& line) {
    int n = 0;
    for (const LogEntry& e : Debug::Record()) n += e.text == line;
    return n;
  }
};

TEST_F(LandingPadTest, TakingOffOnAPadOrBesideOneKeepsTheCarInTheAir) {
  // Level 4 starts on the pad in the middle of town; the free mode starts 60 units south of it,
  // so its first flight passes straight over the pad at take-off height.
  for (int level : {4, 0}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TakeOff(level);
    ASSERT_EQ(MyGameManager::CurPlayerType, 3);
    // Speed up a little and fly on straight over the pad until well past it.
    const float startZ = Flyer().z;
    Input::SetAxis("Vertical", 1.f);
    Run(60);
    Input::SetAxis("Vertical", 0.f);
    for (int f = 0; f < 60 * 15 && MyGameManager::CurPlayerType == 3 && Flyer().z < 20.f; ++f) Run(1);
    EXPECT_EQ(MyGameManager::CurPlayerType, 3) << "still flying";
    EXPECT_GT(Flyer().z, 20.f) << "past the pad, from z " << startZ;
    EXPECT_EQ(Logged("Change Event 2"), 1);
    EXPECT_EQ(Logged("Change Event 3"), 0) << "no landing on the way";
    EXPECT_EQ(Errors(), "");
  }
}

TEST_F(LandingPadTest, ComingDownOntoAPadLandsTheCarOnIt) {
  TakeOff(0);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  // Fly on toward the pad in the middle of town; short of it, stop, put the nose down and ease
  // forward: the car comes down onto the pad.
  for (int f = 0; f < 60 * 20 && Flyer().z < -10.f; ++f) Run(1);
  Input::SetAxis("Vertical", -1.f);
  Run(20);
  Input::SetAxis("Vertical", 0.f);
  Input::SetAxis("Mouse Y", -1.f);
  Run(90);
  Input::SetAxis("Mouse Y", 0.f);
  Input::SetAxis("Vertical", 0.3f);
  Run(20);
  Input::SetAxis("Vertical", 0.f);
  for (int f = 0; f < 60 * 10 && MyGameManager::CurPlayerType == 3; ++f) Run(1);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2) << "landed";
  EXPECT_EQ(Logged("Change Event 3"), 1);
  Run(120);
  const Vec3 car = gm->CarRunning->transform()->position();
  EXPECT_LT(std::abs(car.x), 8.f);
  EXPECT_LT(std::abs(car.z), 8.f) << "on the pad at the middle of town";
  EXPECT_LT(car.y, 3.f) << "standing on the ground";
  EXPECT_EQ(Errors(), "");
}

}  // namespace
