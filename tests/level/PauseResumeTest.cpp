// A pause in one form must not take the controls of the next form away: resuming brings back
// both control layers (the car's panel and the robot's and flying car's touch layer), whichever
// form was paused, and the form changes then show the ones they need.
#include <gtest/gtest.h>

#include "level/MyGameManager.h"
#include "support/GameSceneTest.h"

namespace sf::test {
namespace {

class PauseResumeTest : public GameSceneTest {
protected:
  void PauseAndResumeWithEscape() {
    Press(KeyCode::Escape);
    ASSERT_TRUE(MyGameManager::GamePaused);
    Press(KeyCode::Escape);
    ASSERT_FALSE(MyGameManager::GamePaused);
  }
  void ToCar() {
    Press(KeyCode::E);
    for (int f = 0; f < 60 * 5 && MyGameManager::CurPlayerType != 2; ++f) Run(1);
    ASSERT_EQ(MyGameManager::CurPlayerType, 2);
    Run(2);
  }
};

TEST_F(PauseResumeTest, APauseInTheRobotLeavesTheCarItsControls) {
  PlayPastBriefing(2, 1, 1);
  PauseAndResumeWithEscape();
  ToCar();
  EXPECT_TRUE(Active(gm->CarPanel));
}

TEST_F(PauseResumeTest, APauseInTheCarLeavesTheFlyingCarItsControls) {
  PlayPastBriefing(2, 1, 1);
  ToCar();
  PauseAndResumeWithEscape();
  EXPECT_TRUE(Active(gm->CarPanel));
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  for (int f = 0; f < 60 * 3 && MyGameManager::CurPlayerType != 3; ++f) Run(1);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  Run(2);
  EXPECT_TRUE(Active(gm->AirGamePlay));
}

}  // namespace
}  // namespace sf::test
