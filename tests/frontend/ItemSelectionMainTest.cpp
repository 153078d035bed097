/*
 * Checks the item selection screen's flickering lights and its coin reward on a hand-made panel.
 * Coins live in the shared preferences, and the text follows them a frame later.
 */
#include "frontend/ItemSelectionMain.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

class ItemSelectionMainTest : public test::AdsTest {
protected:
  ItemSelectionMainTest() {
    panel = world->Create("ItemSelection");
    screen = panel->AddComponent<ItemSelectionMain>();
    screen->Itemselection = panel;
    screen->TotalCoins = world->Create("TotalCoins", panel)->AddComponent<Text>();
    screen->light1 = world->Create("light1", panel);
    screen->light2 = world->Create("light2", panel);
  }
  GameObject* panel = nullptr;
  ItemSelectionMain* screen = nullptr;
};

TEST_F(ItemSelectionMainTest, TheLightsFlickerEveryOtherFrameUntilTheScreenIsHidden) {
  Run(1);
  screen->StartCoroutine(screen->FlerkingLight());
  std::string pattern;
  // One character is taken per frame: both lights on, both off, or '?' when they disagree, which
  // would break the pattern.
  for (int f = 0; f < 6; ++f) {
    Run(1);
    pattern += screen->light1->activeSelf() && screen->light2->activeSelf() ? '+' : (!screen->light1->activeSelf() && !screen->light2->activeSelf()) ? '-' : '?';
  }
  EXPECT_EQ(pattern, "-+-+-+");
  panel->SetActive(false);
  Run(4);
  EXPECT_EQ(world->runningCoroutines(), 0u) << "hiding the screen ends the flicker";
}

TEST_F(ItemSelectionMainTest, ARewardedVideoPaysFiftyCoinsShownOnTheNextFrame) {
  Preferences::Instance()->SetCoins(30);
  Run(1);
  EXPECT_EQ(screen->TotalCoins->text, "30");
  screen->BtnRewardedVideo();  // no RewardedAdsController here: logged, the code is stored
  EXPECT_EQ(Data::value, ItemSelectionMain::kRewardCode);
  // The finished video is reported by hand. The code stored by the button selects this screen's
  // payment, 30 + 50 = 80, and the text is compared only after another frame.
  Data::RewardedAdWatched();
  EXPECT_EQ(Preferences::Instance()->Coins(), 80);
  EXPECT_TRUE(Debug::Contains("Call 3"));
  Run(1);
  EXPECT_EQ(screen->TotalCoins->text, "80");
}

}  // namespace
}  // namespace sf
