// Level 1 of the real gameplay scene won the way a new player wins it: the profile a fresh player
// who picked challenge level 1 would have written, then only the mouse, the walking keys and the
// fire button. Nothing is moved, aimed or damaged by hand.
#include <gtest/gtest.h>

#include "level/CombatHud.h"
#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "app/bot/AimingPlayer.h"
#include "support/GameSceneTest.h"

namespace sf {
namespace {

class LevelWonByInputTest : public test::GameSceneTest {
protected:
  ~LevelWonByInputTest() override {
    Input::Reset();
    world.reset();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
  }
  int Enemies() const { return world->CountWithTag("RoboEnemy") + world->CountWithTag("FlyEnemy"); }
};

TEST_F(LevelWonByInputTest, MouseAndFireAloneClearLevelOne) {
  PlayPastBriefing(2, 1, 1);
  ASSERT_EQ(Enemies(), 4) << "three robots and a drone";
  GameObject* robot = gm->TrasformerPlayers[0].get();
  app::AimingPlayer player(*world, robot, gm->TransformerCamera->transform());
  Input::AddSource(&player);
  int frames = 0;
  for (; frames < 60 * 170 && !MyGameManager::GameEnd; ++frames) {
    Run(1);
  }
  Input::RemoveSource(&player);
  Run(2);
  EXPECT_EQ(Enemies(), 0) << "after " << frames / 60 << " s with " << MyGameManager::PlayerHealth << " HP left";
  EXPECT_TRUE(MyGameManager::GameEnd);
  EXPECT_GE(MyGameManager::PlayerHealth, 1) << "won, not lost";
  ASSERT_NE(CombatHud::Instance.get(), nullptr);
  EXPECT_GE(CombatHud::Instance->enemyHits(), 4) << "every enemy was hit by the player's shots";
  Run(5 * 60);
  EXPECT_TRUE(gm->LevelComplete && gm->LevelComplete->activeInHierarchy());
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace sf
