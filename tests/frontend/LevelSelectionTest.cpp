/*
 * Checks the level selection screen and the loading bar in worlds built by hand. The screen reads
 * the number of unlocked levels from the preferences and turns it into one of three states per
 * level, which Layout condenses into a string. Videos are reported as watched through Data, so no
 * ad has to run. Tests switch the panel on themselves after Build, because activation is what lays
 * out the levels and counts towards the interstitial.
 */
#include "frontend/LevelSelection.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "frontend/LoadingBar.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

// The screen on its own panel with `levels` entries, each a button, a lock and a video button.
class LevelSelectionTest : public test::AdsTest {
protected:
  LevelSelection* Build(int levels) {
    panel = world->Create("levelSelectionPannel");
    // The panel stays inactive while its fields are filled, so the later activation finds the
    // lists and notices in place.
    panel->SetActive(false);
    screen = panel->AddComponent<LevelSelection>();
    screen->levelSelectionPannel = panel;
    screen->MessagePannel = world->Create("MessagePannel");
    screen->MessagePannel->SetActive(false);
    screen->Interstitial = world->Create("Interstitial");
    screen->Interstitial->SetActive(false);
    // Unlike the two panels before it, this one is left active, which lets the layout test see the
    // screen hide it.
    screen->pleaseWaitPannel = world->Create("pleaseWaitPannel");
    for (int k = 1; k <= levels; ++k) {
      const std::string n = std::to_string(k);
      screen->BtnLevels.push_back(world->Create("Level" + n, panel));
      screen->BtnLocked.push_back(world->Create("Lock" + n, panel));
      screen->BtnVideo.push_back(world->Create("Video" + n, panel));
    }
    return screen;
  }
  /// 'o' open, 'v' offers the video, 'l' locked, '?' anything else, one letter per level.
  std::string Layout() const {
    std::string out;
    for (size_t i = 0; i < screen->BtnLevels.size(); ++i) {
      const bool level = screen->BtnLevels[i]->activeSelf(), lock = screen->BtnLocked[i]->activeSelf(),
                 video = screen->BtnVideo[i]->activeSelf();
      out += !level ? '?' : (!lock && !video) ? 'o' : (video && !lock) ? 'v' : (lock && !video) ? 'l' : '?';
    }
    return out;
  }
  GameObject* panel = nullptr;
  LevelSelection* screen = nullptr;
};

TEST_F(LevelSelectionTest, LaysOutOpenLevelsTheVideoOfTheFirstClosedOneAndLocks) {
  const struct {
    int levelUnlock;
    // With LevelUnlock 2, levels 1 and 2 are open, level 3 offers the video and the rest are
    // locked. At 10 and 12 no closed level is left, so no video may be offered and nothing beyond
    // the tenth entry touched.
    const char* layout;
  } cases[] = {{1, "ovllllllll"}, {2, "oovlllllll"}, {9, "ooooooooov"}, {10, "oooooooooo"}, {12, "oooooooooo"}};
  for (const auto& c : cases) {
    world = std::make_unique<World>();
    Preferences::Instance()->SetLevelUnlock(c.levelUnlock);
    Build(10);
    panel->SetActive(true);
    Run(1);
    EXPECT_EQ(Layout(), c.layout) << "LevelUnlock " << c.levelUnlock;
    EXPECT_FALSE(screen->pleaseWaitPannel->activeSelf());
  }
}

TEST_F(LevelSelectionTest, AWatchedVideoOpensItsLevelAndOffersTheNext) {
  Build(10);
  panel->SetActive(true);
  Run(1);
  screen->OnSuccessWatchVideo();  // no video asked for on this screen yet
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 1);

  screen->VideoWatched(2);  // no RewardedAdsController in this world: logged, nothing shown
  EXPECT_EQ(Data::value, LevelSelection::kRewardCode);
  EXPECT_TRUE(Debug::Contains("no RewardedAdsController"));
  Data::RewardedAdWatched();
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
  // No frame runs between the report and this check, so the payment itself must redraw the layout.
  EXPECT_EQ(Layout(), "oovlllllll");

  // Once the screen is gone its handler goes too: a late report pays nothing.
  Data::value = LevelSelection::kRewardCode;
  world->Destroy(panel);
  Run(1);
  Data::RewardedAdWatched();
  EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
  EXPECT_TRUE(Debug::Contains("no screen is there to pay reward code 2"));
}

TEST_F(LevelSelectionTest, PickingALevelStoresItAtOnceAndShowsTheWaitNotice) {
  Build(5);
  panel->SetActive(true);
  Run(1);
  screen->SelectLevelPress(4);
  EXPECT_EQ(Preferences::Instance()->Level(), 4);
  EXPECT_TRUE(screen->pleaseWaitPannel->activeSelf());
}

TEST_F(LevelSelectionTest, TheInterstitialIsActivatedOnOddActivationsUpToTheEleventh) {
  Build(3);
  std::string activatedOn;
  // Fourteen rounds reach past the limit: 13 is odd and must still leave the interstitial off.
  // Switching the panel off at the end makes the next round a new activation.
  for (int k = 1; k <= 14; ++k) {
    screen->Interstitial->SetActive(false);  // stands in for the ad caller, which hides itself
    panel->SetActive(true);
    Run(1);
    if (screen->Interstitial->activeSelf()) activatedOn += std::to_string(k) + " ";
    panel->SetActive(false);
  }
  EXPECT_EQ(activatedOn, "1 3 5 7 9 11 ");
  EXPECT_EQ(screen->activations(), 14);
}

TEST_F(LevelSelectionTest, EachPressOfALockShowsTheNoticeForItsOwnTwoSeconds) {
  Build(5);
  panel->SetActive(true);
  Run(1);
  screen->btnLocked();
  RunSeconds(1.0);
  screen->btnLocked();  // a second press while the notice is up
  // The presses come at 0 s and 1 s. At 2.05 s the first wait is over and hides the notice,
  // although the second runs until 3 s. The notice is then switched on by hand, and at 3.05 s the
  // second wait has hidden it again.
  RunSeconds(1.05);
  EXPECT_FALSE(screen->MessagePannel->activeSelf()) << "the first wait hides it after its 2 seconds";
  screen->MessagePannel->SetActive(true);
  RunSeconds(1.0);
  EXPECT_FALSE(screen->MessagePannel->activeSelf()) << "the second wait ends 2 seconds after its own press";
}

class LoadingBarTest : public test::WorldTest {};

TEST_F(LoadingBarTest, FillsFromItsStartValueAndLoadsItsSceneWhenFull) {
  int loads = 0;
  World::RegisterScene(953, "LoadingBarTarget", [&](World&) { ++loads; });
  GameObject* wait = world->Create("pleaseWaitPannel");
  Image* bar = wait->AddComponent<Image>();
  auto* loading = wait->AddComponent<LoadingBar>();
  loading->Loadingimg = bar;
  loading->sceneName = "LoadingBarTarget";
  // A step of zero seconds starts the bar without filling it, so the start value can be read.
  world->Step(0.f);
  EXPECT_NEAR(bar->fillAmount, LoadingBar::kStartFill, 1e-6);
  // (1 - 0.047) / 0.15 = 6.353 s: frame 381 at 60 fps is the first one past it.
  for (int f = 0; f < 381 && loads == 0; ++f) world->Step(1.f / 60.f);
  EXPECT_EQ(loads, 0);
  // After 381 steps the fill is 0.047 + 6.35 * 0.15 = 0.9995, just short of full; this step takes
  // it past 1.
  world->Step(1.f / 60.f);
  EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace sf
