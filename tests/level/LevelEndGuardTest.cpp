// Level ends that must not happen on their own: a challenge level that had nothing to destroy is
// not won, and the complete panel does not show a time it cannot know.
#include <gtest/gtest.h>

#include "level/LevelTestScene.h"

namespace level_test {
namespace {

class LevelEndGuardTest : public LevelTest {};

TEST_F(LevelEndGuardTest, AChallengeLevelWithoutEnemiesIsNotWonAndEndsByItsTimer) {
  SceneSpec spec;
  spec.roboEnemies = 0;
  spec.flyEnemies = 0;
  Play(spec);
  Run(120);
  EXPECT_FALSE(MyGameManager::GameEnd);
  EXPECT_FALSE(Active(gm->LevelComplete));
  EXPECT_EQ(Preferences::Instance()->Coins(), 0);
  EXPECT_EQ(Debug::Count("level 1 starts without enemies; it cannot be won"), 1);

  gm->myTime = 0.01f;
  Run(90);
  EXPECT_TRUE(MyGameManager::GameEnd);
  EXPECT_TRUE(Active(gm->GameOver)) << "only the clock ends it";
  EXPECT_FALSE(Active(gm->LevelComplete));
}

TEST_F(LevelEndGuardTest, CompletePanelShowsNoTimeWhenMoreWasLeftThanTheLimit) {
  Play();
  gm->myTime = 150.f;  // level 1 has 120 s: this clock did not start from its limit
  for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
  for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
  Run(200);
  ASSERT_TRUE(Active(gm->LevelComplete));
  EXPECT_EQ(complete->RemTime->text, CompletePanelScript::kUnknownTime);
  EXPECT_EQ(Debug::Count("CompletePanelScript: the level took a negative time (120.0 s limit, 150.0 s left)"), 1);
}

TEST_F(LevelEndGuardTest, ALevelTheSceneLacksIsPlayedAsLevelOneToItsEnd) {
  SceneSpec spec;
  spec.level = 9;  // the scene has three
  Play(spec);
  ASSERT_EQ(gm->playedLevel(), 1);
  Run(180);
  for (GameObject* e : world->FindGameObjectsWithTag("RoboEnemy")) world->Destroy(e);
  for (GameObject* e : world->FindGameObjectsWithTag("FlyEnemy")) world->Destroy(e);
  Run(200);
  ASSERT_TRUE(Active(gm->LevelComplete));
  EXPECT_EQ(complete->RemTime->text, "00:03") << "timed against level 1's limit";
  EXPECT_EQ(Preferences::Instance()->Coins(), 500);
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2) << "level 1 was the highest open one";
  EXPECT_TRUE(Active(gm->nextButton));
  gm->btn_Next();
  EXPECT_EQ(Preferences::Instance()->Level(), 2) << "the level after the one played";
  EXPECT_EQ(Debug::Count("CompletePanelScript"), 0);
}

}  // namespace
}  // namespace level_test
