// Level 1 of the real gameplay scene against its real enemies: standing among them the robot is
// shot down and the level is lost by health. (Winning it through the player's input alone is
// LevelWonByInputTest.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameScenes.h"
#include "enemies/DamageManager.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace sf {
namespace {

class EnemyScenarioTest : public test::GameSceneTest {
protected:
  EnemyScenarioTest() {
    Preferences* p = Preferences::Instance();
    p->SetGameMode(2);
    p->SetLevel(1);
    p->SetLevelUnlock(1);
    p->SetItemselected(1);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    EXPECT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    Run(1);
    EXPECT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
    Run(1);
    gm = MyGameManager::Instance.get();
    robot = gm->TrasformerPlayers[0].get();
  }
  ~EnemyScenarioTest() override {
    Input::SetButton("Fire1", false);
    world.reset();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
  }
  int Enemies() const { return world->CountWithTag("RoboEnemy") + world->CountWithTag("FlyEnemy"); }
  /// Puts the robot `back` units short of `target` on the line from where it stands, facing it.
  void StepUpTo(GameObject* target, float back) {
    Vec3 from = robot->transform()->position();
    Vec3 to = target->transform()->position();
    to.y = from.y;
    const Vec3 dir = glm::length(to - from) > 0.01f ? glm::normalize(to - from) : math::kForward;
    robot->transform()->setPosition(to - dir * back);
    robot->transform()->LookAt(to);
  }

  GameObject* robot = nullptr;
};

TEST_F(EnemyScenarioTest, StandingAmongTheEnemiesTheRobotIsShotDownAndTheLevelIsLost) {
  ASSERT_EQ(Enemies(), 4);
  GameObject* first = world->FindWithTag("RoboEnemy");
  StepUpTo(first, 20.f);
  int frames = 0;
  while (!MyGameManager::GameEnd && frames < 60 * 170) {
    Run(1);
    ++frames;
  }
  EXPECT_TRUE(MyGameManager::GameEnd);
  EXPECT_LT(MyGameManager::PlayerHealth, 1) << "lost by health, not by the timer";
  EXPECT_EQ(Enemies(), 4);
  Run(5 * 60);
  EXPECT_TRUE(gm->GameOver && gm->GameOver->activeInHierarchy());
}

}  // namespace
}  // namespace sf
