// The fight as the desktop front end draws it (under Xvfb): the crosshair over the robot's view,
// then a hit on an enemy with the player's own input: tracers, sparks, the enemy's health bar
// and the hit marker. With SHIFTFORM_SHOT_DIR set, the pictures are kept there.
#include <gtest/gtest.h>

#include "level/CombatHud.h"
#include "level/MyGameManager.h"
#include "platform/input/Input.h"
#include "platform/render/CameraMath.h"
#include "platform/render/RenderFrameBuilder.h"
#include "app/bot/AimingPlayer.h"
#include "support/SceneLookTest.h"

namespace {

using namespace sf;

class CombatLookTest : public test::SceneLookTest {
protected:
  ~CombatLookTest() override {
    Input::Reset();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
  }
  static bool White(glm::u8vec4 p) { return p.x > 200 && p.y > 200 && p.z > 200; }
};

TEST_F(CombatLookTest, CrosshairThenAHitWithSparksHealthBarAndMarker) {
  PlayPastBriefing(2, 1, 1);
  Run(30);
  const auto aiming = Shot("combat-crosshair.png");
  EXPECT_TRUE(HudShown(aiming));
  EXPECT_TRUE(White(aiming.At(640, 349)) && White(aiming.At(651, 360)) && White(aiming.At(629, 360)))
      << "the crosshair's ticks at the centre";

  GameObject* robot = gm->TrasformerPlayers[0].get();
  app::AimingPlayer player(*world, robot, gm->TransformerCamera->transform(), 18.f);  // nearer than in play, for the picture
  Input::AddSource(&player);
  int hits = 0;
  GameObject* hitEnemy = nullptr;
  for (int frame = 0; frame < 60 * 60 && !hitEnemy; ++frame) {
    Run(1);
    // The second hit on an enemy that still stands: its bar shows, the sparks are out.
    if (CombatHud::Instance->enemyHits() > hits) {
      hits = CombatHud::Instance->enemyHits();
      if (hits >= 2 && player.target()) hitEnemy = player.target();
    }
  }
  ASSERT_NE(hitEnemy, nullptr) << "the player's shots reach an enemy";
  Run(3);  // the sparks fly out; the marker shows for a quarter of a second
  const RenderFrame frame = RenderFrameBuilder::Build(*world);
  const auto hit = Shot("combat-hit.png");
  EXPECT_FALSE(frame.bars.empty()) << "a health bar over the hurt enemy";
  EXPECT_FALSE(frame.streaks.empty()) << "tracers in flight";
  EXPECT_GT(app_.LastFrameStats().world.streaks, 0);
  EXPECT_GT(app_.LastFrameStats().world.bars, 0);
  const auto tick = hit.At(652, 372);
  EXPECT_GT(tick.x, tick.y + 80) << "the red hit marker on the crosshair";
  Input::RemoveSource(&player);
}

}  // namespace
