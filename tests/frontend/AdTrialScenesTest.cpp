// The ad trial scenes switch their panels from their buttons, the loading panel takes itself
// away, and the layout helpers convert between the design frame and the screen.
#include <gtest/gtest.h>

#include "frontend/AppController_Brasswick.h"
#include "frontend/GamePlayTest_Brasswick.h"
#include "platform/core/GameObject.h"
#include "platform/services/DeviceDisplay.h"
#include "support/GameSceneTest.h"

namespace sf::test {
namespace {

class AdTrialScenesTest : public GameSceneTest {
protected:
  // False covers both an object that is not found and one that is found but switched off, itself
  // or through a parent.
  bool Active(const std::string& path) const {
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  // The two frames let the click's effect, a panel switch or a scene load, finish before the
  // caller looks. A failed ASSERT leaves only this helper, so the calling test goes on to its next
  // line.
  void Press(const std::string& path) {
    ASSERT_TRUE(world->Click(path)) << path;
    Run(2);
  }
};

TEST_F(AdTrialScenesTest, TheTrialMenuSwitchesItsPanelsAndOpensTheTrialLevel) {
  ASSERT_TRUE(world->LoadSceneNow("AdsTest"));
  Run(2);
  EXPECT_TRUE(Active("AdsTestCanvas/MainMenuPannel"));
  EXPECT_FALSE(Active("AdsTestCanvas/selectionPannel"));
  Press("AdsTestCanvas/MainMenuPannel/BtnSelection");
  EXPECT_FALSE(Active("AdsTestCanvas/MainMenuPannel"));
  EXPECT_TRUE(Active("AdsTestCanvas/selectionPannel"));
  Press("AdsTestCanvas/selectionPannel/BtnMainMenu");
  EXPECT_TRUE(Active("AdsTestCanvas/MainMenuPannel"));
  // The scene change completes within the two frames that Press runs, so the new scene's name and
  // panel can be read straight away.
  Press("AdsTestCanvas/MainMenuPannel/BtnGamePlay");
  EXPECT_EQ(world->activeSceneName(), "GamePlay");
  EXPECT_TRUE(Active("GamePlayTestCanvas/gameOn"));
}

TEST_F(AdTrialScenesTest, TheTrialLevelShowsEachEndPanelAndComesBack) {
  ASSERT_TRUE(world->LoadSceneNow("GamePlay"));
  Run(2);
  // Each round ends with gameOn showing again, which the next round needs because its button sits
  // on that panel.
  for (const char* button : {"btnPause", "btnGameOver", "btnGameSuccess"}) {
    // The panel names must match the scene objects letter for letter, including the spelling
    // "pasuePannel".
    const std::string panel = std::string(button) == "btnPause"      ? "pasuePannel"
                              : std::string(button) == "btnGameOver" ? "gameOverPannel"
                                                                     : "gameSuccessPannel";
    Press(std::string("GamePlayTestCanvas/gameOn/") + button);
    EXPECT_TRUE(Active("GamePlayTestCanvas/" + panel)) << button;
    EXPECT_FALSE(Active("GamePlayTestCanvas/gameOn")) << button;
    Press("GamePlayTestCanvas/" + panel + "/btnBack");
    EXPECT_FALSE(Active("GamePlayTestCanvas/" + panel)) << button;
    EXPECT_TRUE(Active("GamePlayTestCanvas/gameOn")) << button;
  }
  // The game over panel has a second way out, which leaves the scene instead of returning to
  // gameOn.
  Press("GamePlayTestCanvas/gameOn/btnGameOver");
  Press("GamePlayTestCanvas/gameOverPannel/btnBackMainMenu");
  EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(AdTrialScenesTest, TheLoadingPanelIsGoneAThirdOfASecondAfterItIsShown) {
  ASSERT_TRUE(world->LoadSceneNow("GamePlay"));
  Run(2);
  // The Ref is taken while the panel still exists and turns false once the panel is destroyed, so
  // the checks below can follow its life without touching a dead object.
  Ref<GameObject> loading = world->Find("GamePlayTest_Brasswick")->GetComponent<GamePlayTest_Brasswick>()->lodingPannel;
  ASSERT_TRUE(loading);
  EXPECT_FALSE(loading->activeSelf());
  Press("GamePlayTestCanvas/gameOn/ShowLoading");
  ASSERT_TRUE(loading);
  EXPECT_TRUE(loading->activeInHierarchy());
  // Press has already run 2 frames, so this makes 14, or 14/60 = 0.23 s. The 6 that follow bring
  // it to 20, a third of a second.
  Run(12);  // 0.23 s after it was shown
  EXPECT_TRUE(loading);
  Run(6);
  EXPECT_FALSE(loading);
  Press("GamePlayTestCanvas/gameOn/ShowLoading");  // nothing left to show
  EXPECT_EQ(world->Find("GamePlayTestCanvas/lodingPannel"), nullptr);
}

TEST(AppControllerTest, ConvertsBetweenTheDesignFrameAndTheScreen) {
  // A 1920 x 1080 screen gives a factor of 1.5 on both axes: 640 becomes 960 across and 360
  // becomes 540 down, and the getR calls divide by it again.
  DeviceDisplay::Set(1920, 1080, 1920.f, 1.f);
  EXPECT_FLOAT_EQ(AppController_Brasswick::getMWidth(640.f), 960.f);
  EXPECT_FLOAT_EQ(AppController_Brasswick::getRWidth(960.f), 640.f);
  EXPECT_FLOAT_EQ(AppController_Brasswick::getMHeight(360.f), 540.f);
  EXPECT_FLOAT_EQ(AppController_Brasswick::getRHeight(540.f), 360.f);
  // The display values are static and this test has no fixture to restore them, so without the
  // reset they would carry over into later tests.
  DeviceDisplay::Reset();
}

}  // namespace
}  // namespace sf::test
