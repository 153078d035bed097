// The level run of the real gameplay scene as a player meets it: what a profile the scene cannot
// play starts, pausing with Escape, what the game-over panels say, and the score of a kill.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyDead.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/DamagePackage.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class MainSceneLevelRunTest : public test::GameSceneTest {
protected:
  ~MainSceneLevelRunTest() override {
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
    MyGameManager::GamePaused = false;
  }
  /// Lock-on markers of the robot's weapon in hand in the drawn frame.
  int Markers(const WeaponLauncher* gun) const {
    int n = 0;
    for (const Particle& p : RenderFrameBuilder::Build(*world).particles)
      n += p.colour == gun->markerColor && p.size == gun->markerSize;
    return n;
  }
};

TEST_F(MainSceneLevelRunTest, AProfileTheSceneCannotPlayStartsChallengeLevelOneAndIsNotWonAtOnce) {
  struct Case {
    const char* what;
    int gameMode;  // -1: left as a fresh profile has it
    int level;     // -1: left as a fresh profile has it
    const char* error;
  } cases[] = {
      {"fresh profile (mode 0)", -1, -1, "game mode 0 is neither 1 (free) nor 2 (challenge); playing the challenge mode."},
      {"level 0", 2, 0, "level 0 is not one of this scene's levels (1 to 5); playing level 1."},
      {"level 99", 2, 99, "level 99 is not one of this scene's levels (1 to 5); playing level 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences* p = Preferences::Instance();
    p->Reset();
    if (c.gameMode >= 0) p->SetGameMode(c.gameMode);
    if (c.level >= 0) p->SetLevel(c.level);
    StartScene();
    CloseBriefing();
    EXPECT_EQ(Debug::Count(c.error), 1) << Errors();
    EXPECT_EQ(gm->mode(), 2);
    EXPECT_EQ(gm->playedLevel(), 1);
    EXPECT_EQ(TextAt("GameCanvas/GamePlayPanel/LevelName"), "MISSION 1  DOWNTOWN PATROL");

    // Five seconds of play: level 1's enemies are there and nothing has been won.
    Run(5 * 60);
    EXPECT_EQ(TextAt("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "3/3");
    EXPECT_EQ(TextAt("GameCanvas/GamePlayPanel/Status/FlyEnemies"), "1/1");
    EXPECT_EQ(TextAt("GameCanvas/GamePlayPanel/Clock/Timer"), "02:55") << "level 1's three minutes run";
    EXPECT_FALSE(MyGameManager::GameEnd);
    EXPECT_FALSE(Active(gm->LevelComplete));
    EXPECT_EQ(p->Coins(), 0) << "no reward paid";
    EXPECT_EQ(p->LevelUnlock(), 1);
  }
}

TEST_F(MainSceneLevelRunTest, EscapeTogglesPauseWhileTheLevelIsPlayedInEveryForm) {
  Preferences* p = Preferences::Instance();
  p->SetGameMode(2);
  p->SetItemselected(1);
  StartScene();

  // Under the briefing the level is not being played yet.
  Press(KeyCode::Escape);
  EXPECT_FALSE(MyGameManager::GamePaused);
  EXPECT_FALSE(Active(gm->pausePanel));
  CloseBriefing();

  // The robot: Escape pauses as the pause button does, and resumes as the panel's button does.
  Press(KeyCode::Escape);
  EXPECT_TRUE(MyGameManager::GamePaused);
  EXPECT_TRUE(Active(gm->pausePanel));
  EXPECT_FALSE(Active(gm->GamePlayPanel));
  EXPECT_FALSE(Active(gm->TouchControls));
  EXPECT_EQ(Time::timeScale(), 0.f);
  const float frozen = gm->myTime;
  Run(60);
  EXPECT_EQ(gm->myTime, frozen) << "the timer holds while paused";
  Press(KeyCode::Escape);
  EXPECT_FALSE(MyGameManager::GamePaused);
  EXPECT_FALSE(Active(gm->pausePanel));
  EXPECT_TRUE(Active(gm->GamePlayPanel));
  EXPECT_TRUE(Active(gm->TouchControls));
  EXPECT_EQ(Time::timeScale(), 1.f);
  Run(2);
  EXPECT_LT(gm->myTime, frozen);

  // The pause button, then Escape: the same pause, closed by the key.
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  EXPECT_TRUE(Active(gm->pausePanel));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Active(gm->pausePanel));
  EXPECT_FALSE(MyGameManager::GamePaused);

  // The car: pausing shows the robot camera, resuming gives the car camera back.
  Press(KeyCode::E);
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  Press(KeyCode::Escape);
  EXPECT_TRUE(Active(gm->pausePanel));
  EXPECT_FALSE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->TransformerCamera));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Active(gm->pausePanel));
  EXPECT_TRUE(Active(gm->CarCamera));
  EXPECT_TRUE(Active(gm->CarPanel));

  // Once the level has ended Escape leaves the end flow alone.
  MyGameManager::PlayerHealth = 0;
  Run(2 * 60);
  ASSERT_TRUE(Active(gm->GameOver));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Active(gm->pausePanel));
  EXPECT_TRUE(Active(gm->GameOver));
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(Errors(), "");
}

TEST_F(MainSceneLevelRunTest, LockOnMarkersHideWhileThePauseIsUp) {
  PlayPastBriefing(2, 1, 1);
  // The robot's first launcher made a seeking one; the robot stands facing level 1's first robot.
  GameObject* robot = gm->TrasformerPlayers[0].get();
  WeaponLauncher* gun = nullptr;
  for (WeaponLauncher* l : robot->GetComponentsInChildren<WeaponLauncher>())
    if (l->active) gun = l;
  ASSERT_NE(gun, nullptr) << "a weapon in hand";
  gun->lockOn = true;
  Run(2);
  ASSERT_NE(gun->lockedTarget(), nullptr);
  EXPECT_EQ(Markers(gun), 1);
  Press(KeyCode::Escape);
  ASSERT_TRUE(MyGameManager::GamePaused);
  EXPECT_EQ(Markers(gun), 0) << "no marker over the pause panel";
  Press(KeyCode::Escape);
  EXPECT_EQ(Markers(gun), 1);
}

TEST_F(MainSceneLevelRunTest, TheGameOverPanelSaysWhetherTimeOrHealthRanOut) {
  struct Case {
    int gameMode;
    bool outOfTime;
    const char* panel;
    const char* reason;
  } cases[] = {
      {2, true, "GameCanvas/GameOver", MyGameManager::kTimeRanOut},
      {2, false, "GameCanvas/GameOver", MyGameManager::kRobotDestroyed},
      {1, true, "GameCanvas/TimeUpPanel", MyGameManager::kTimeRanOut},
      {1, false, "GameCanvas/TimeUpPanel", MyGameManager::kRobotDestroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + (c.outOfTime ? ", out of time" : ", out of health"));
    PlayPastBriefing(c.gameMode, 1, 1);
    if (c.outOfTime) {
      gm->myTime = 0.5f;  // the last half second of the level's clock
    } else {
      // Shots land on the robot until its health is gone.
      GameObject* robot = gm->TrasformerPlayers[0].get();
      for (int i = 0; i < 7; ++i) SendMessage(robot, "ApplyDamage", DamagePackage{100, {}});
    }
    Run(3 * 60);
    ASSERT_TRUE(MyGameManager::GameEnd);
    EXPECT_EQ(MyGameManager::PlayerHealth >= 1, c.outOfTime);
    EXPECT_TRUE(world->Find(c.panel)->activeInHierarchy());
    EXPECT_EQ(TextAt(std::string(c.panel) + "/Card/Hint"), c.reason);
  }
}

TEST_F(MainSceneLevelRunTest, APlayersKillScoresOnTheScenesScoreKeeper) {
  PlayPastBriefing(2, 1, 1);
  GameManager* keeper = GameManager::Find();
  ASSERT_NE(keeper, nullptr) << "the gameplay scene keeps the score";
  GameObject* robot = gm->TrasformerPlayers[0].get();
  std::vector<GameObject*> enemies = world->FindGameObjectsWithTag("RoboEnemy");
  ASSERT_GE(enemies.size(), 2u);
  const int worth = enemies[0]->GetComponent<EnemyDead>()->ScoreAdd;

  // A shot that names the robot as its owner kills: the kill is scored.
  Ref<GameObject> first = enemies[0];
  SendMessage(enemies[0], "ApplyDamage", DamagePackage{1000, robot});
  Run(2);
  EXPECT_FALSE(first) << "the enemy is replaced by its wreck";
  EXPECT_EQ(keeper->Score, worth);
  EXPECT_EQ(keeper->Killed, 1);
  // One without an owner kills as well, and scores nothing.
  SendMessage(enemies[1], "ApplyDamage", DamagePackage{1000, {}});
  Run(2);
  EXPECT_EQ(keeper->Killed, 1);
  EXPECT_EQ(TextAt("GameCanvas/GamePlayPanel/Status/RoboEnemies"), "1/3");
  EXPECT_EQ(Errors(), "");
}

}  // namespace
