// The ads of the menus, played from the default start through the menu scene's buttons: the
// rewarded videos of the selection screens paying (or, with nothing to show, saying so), the
// interstitials of the main menu, and the native ad card beside it.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/Native_AdsController.h"
#include "frontend/ItemSelectionMain.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/AdScenes.h"
#include "support/GameSceneTest.h"

namespace sf {
namespace {

// Plays the menu scene with simulated ad networks whose behaviour each test picks through a JSON
// overlay, either shipped or written on the spot. Start brings the game up with that overlay,
// Press clicks a button by its scene path and runs a frame, and RunSeconds gives loads and shows
// their time. Results are read back from the screen's texts, the toast history, the stored
// Preferences and the networks' own counters. The path prefixes below end in a slash, except
// kCard, which is also looked up by itself.
const std::string kMenu = "MenuCanvas/MainMenu/";
const std::string kItems = "MenuCanvas/ItemSelection/";
const std::string kGameType = "MenuCanvas/GameTypePanel/";
const std::string kLevels = "MenuCanvas/levelSelectionPannel/myscroll/Content/";
const std::string kCard = "MenuCanvas/MainMenu/NativeAd/NativeAdPanel";

class MenuAdsTest : public test::GameSceneTest {
protected:
  // The world belongs to the base class and would outlive ads_, a member of this one; resetting it
  // in the body, which runs before members are destroyed, turns that order round.
  ~MenuAdsTest() override { world.reset(); }  // before the ad services' state is reset

  void Start(const std::string& overlay) { ASSERT_TRUE(test::AdScenes::StartTheGame(world, overlay)); }
  static std::string Shipped(const std::string& name) { return SHIFTFORM_SOURCE_DIR "/data/" + name; }
  /// An overlay of this test's own, written into its data folder.
  std::string Overlay(const std::string& json) {
    // One file name serves the whole test, so a second call replaces the first overlay. The
    // temporary stream closes at the end of its statement, which leaves the file complete before
    // the path is returned.
    const std::string path = dir_ + "/overlay.json";
    std::ofstream(path) << json;
    return path;
  }
  void Press(const std::string& path) {
    // A failed assertion leaves only this helper: the frame is skipped, but the calling test goes
    // on.
    ASSERT_TRUE(world->Click(path)) << path;
    Run(1);
  }
  // Rounds up to whole frames at 60 a second: 0.15 s gives 9, and 0.01 s still gives 1.
  void RunSeconds(double s) { Run(static_cast<int>(s * 60.0 + 0.999)); }
  bool Shown(const std::string& path) const {
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  // A missing object or text gives a message with the path in it, so a failed comparison tells
  // which lookup went wrong.
  std::string TextOf(const std::string& path) const {
    GameObject* o = world->Find(path);
    auto* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  static std::vector<std::string> ToastTexts() {
    std::vector<std::string> out;
    for (const ToastShown& t : Toasts::History()) out.push_back(t.text);
    return out;
  }

  test::AdScenes ads_;
};

TEST_F(MenuAdsTest, AFreshProfileBuysItsSecondRigWithTheCoinsOfItsVideos) {
  // Only AdMob's rewarded video fills, quickly; nothing else comes in between.
  Start(Overlay(R"({"ads": {
    "admob": {"behaviour": {"interstitial": {"fill": "never"}, "native": {"fill": "never"},
                            "rewarded": {"fill": "always", "loadDelay": 0.1, "showSeconds": 0.5, "rewardedOutcome": "finished"}}},
    "applovin": {"behaviour": {"interstitial": {"fill": "never"}, "rewardedInterstitial": {"fill": "never"}}},
    "videonet": {"behaviour": {"default": {"fill": "never"}, "rewardedVideo": {"fill": "never"}}}}})"));
  Press(kMenu + "btn_Play");
  ASSERT_EQ(Preferences::Instance()->Coins(), 0);
  // Index 1 is the second rig. At 50 coins a video, a price of 2000 takes 40 rounds; a price that
  // 50 does not divide would leave the balance short of the exact sum checked below.
  const int price = ItemSelectionMain::Instance->PricesList.at(1);
  ASSERT_EQ(price % 50, 0);
  for (int video = 0; video < price / 50; ++video) {
    // A load takes 0.1 s, 6 frames, and this waits 9; the show then lasts 0.5 s, 30 frames, and
    // the wait after the press is 36, so each round ends with the screen free.
    RunSeconds(0.15);  // the next video has loaded
    Press(kItems + "BtnRewardedVideo");
    ASSERT_EQ(test::AdScenes::OnScreen(), "AdMob rewarded") << "video " << video + 1;
    RunSeconds(0.6);
  }
  EXPECT_EQ(Preferences::Instance()->Coins(), price);
  EXPECT_EQ(TextOf(kItems + "CoinBadge/TotalCoins"), std::to_string(price));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>(price / 50, "Reward hase added"));

  Press(kItems + "btnNext");
  ASSERT_TRUE(Shown(kItems + "BtnUnLock"));
  Press(kItems + "BtnUnLock");
  EXPECT_EQ(Preferences::Instance()->Coins(), 0);
  EXPECT_TRUE(Shown(kItems + "Btnplay")) << "the second rig is the player's now";
  EXPECT_EQ(Errors(), "");
}

TEST_F(MenuAdsTest, WithNothingFillingEveryVideoButtonSaysSoAndPaysNothing) {
  Start(Shipped("ads-never.json"));
  RunSeconds(0.5);
  Press(kMenu + "btn_Play");
  Press(kItems + "BtnRewardedVideo");
  Press(kItems + "Btnplay");
  Press(kGameType + "BtnFreeModeVideo");  // this screen asks the networks itself and says nothing
  Press(kGameType + "BtnChallengeMode");
  Press(kLevels + "Level2/VideoWatched");
  RunSeconds(1.0);
  EXPECT_EQ(test::AdScenes::OnScreen(), "");
  EXPECT_EQ(ToastTexts(), std::vector<std::string>(2, "Video ad not available at this time"));
  Preferences* p = Preferences::Instance();
  EXPECT_EQ(p->Coins(), 0);
  EXPECT_EQ(p->FreeModeVideo(), 0);
  EXPECT_EQ(p->LevelUnlock(), 1);
  EXPECT_EQ(Data::value, 2) << "the level selection asked last";
}

TEST_F(MenuAdsTest, ALateRewardForAScreenWhoseMenuWentIsDroppedWithALine) {
  Start(Shipped("ads-never.json"));
  Press(kMenu + "btn_Play");
  Press(kItems + "BtnRewardedVideo");  // asks, code 1; nothing fills
  Press(kItems + "Btnplay");
  Press(kGameType + "BtnChallengeMode");
  Press(kLevels + "Level1");
  for (int f = 0; f < 60 * 8 && world->activeSceneName() != "Main_Scene 1"; ++f) Run(1);
  ASSERT_EQ(world->activeSceneName(), "Main_Scene 1");
  // The request's code outlives the menu scene that made it, which is what lets the late report
  // below still name code 1.
  ASSERT_EQ(Data::value, 1);
  Data::RewardedAdWatched();  // a network's report for that request comes only now
  EXPECT_EQ(Preferences::Instance()->Coins(), 0);
  EXPECT_TRUE(Debug::Contains("no screen is there to pay reward code 1"));
}

TEST_F(MenuAdsTest, TheFirstMainMenuVisitOfARunIsAdFreeTheNextAndEachSelectionScreenShowAnInterstitial) {
  Start(Shipped("ads-always.json"));
  RunSeconds(0.5);
  EXPECT_EQ(test::AdScenes::OnScreen(), "");
  EXPECT_EQ(AdsIds_VNX::adsCount, 1);
  Press(kMenu + "btn_help");
  Press("MenuCanvas/helpScreenPanel/help_Back");
  RunSeconds(0.1);
  EXPECT_EQ(test::AdScenes::OnScreen(), "AdMob interstitial");
  EXPECT_EQ(Time::timeScale(), 0.f) << "the menu stands still under it";
  // The ad must run out while timeScale is 0, so its duration cannot hang on scaled game time.
  RunSeconds(3.1);
  EXPECT_EQ(test::AdScenes::OnScreen(), "");
  EXPECT_EQ(Time::timeScale(), 1.f);

  // Each selection screen counts and shows one too; the level selection through its ad trigger.
  const char* screens[] = {"MenuCanvas/MainMenu/btn_Play", "MenuCanvas/ItemSelection/Btnplay",
                           "MenuCanvas/GameTypePanel/BtnChallengeMode"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(screens[k]);
    Press(screens[k]);
    RunSeconds(0.1);
    EXPECT_EQ(test::AdScenes::OnScreen(), "AdMob interstitial");
    // The count goes 2, 3, 4 over the three screens, and each ad is left to finish before the next
    // button is pressed.
    EXPECT_EQ(AdsIds_VNX::adsCount, 2 + k);
    RunSeconds(3.1);
  }
}

TEST_F(MenuAdsTest, TheMainMenusNativeCardAsksOnceWhileBusyRetriesAfterAFailureAndShowsTheFirstPicture) {
  // The native ad takes half a second; the first load fails, the later ones fill.
  Start(Overlay(R"({"ads": {"admob": {"behaviour": {"interstitial": {"fill": "never"},
                                                   "native": {"fill": "never", "loadDelay": 0.5}}}}})"));
  EXPECT_EQ(AdMobNetwork::LoadsRequested("native"), 1);
  // The two presses take 2 frames of the 30 the load needs, so this return falls inside the
  // pending request.
  Press(kMenu + "btn_help");
  Press("MenuCanvas/helpScreenPanel/help_Back");
  EXPECT_EQ(AdMobNetwork::LoadsRequested("native"), 1) << "a request is running: no second one";
  RunSeconds(0.6);
  EXPECT_FALSE(Shown(kCard)) << "nothing arrived";

  // The overlay is swapped in the running game, and the request count is not restarted by it: the
  // 2 below is the failed load plus the retry.
  test::LoadSceneDeployment(Overlay(R"({"ads": {"admob": {"behaviour": {"interstitial": {"fill": "never"},
                                                   "native": {"fill": "always", "loadDelay": 0.5}}}}})"));
  Press(kMenu + "btn_help");
  Press("MenuCanvas/helpScreenPanel/help_Back");
  EXPECT_EQ(AdMobNetwork::LoadsRequested("native"), 2) << "the failure is retried at the next visit";
  RunSeconds(0.6);
  ASSERT_TRUE(Shown(kCard));
  EXPECT_EQ(TextOf(kCard + "/Headline"), "Road Rush #1");
  EXPECT_EQ(world->Find(kCard + "/MainImage")->GetComponent<Image>()->texture, Shipped("ads/native-main.png"));
  Press(kCard + "/CallToAction");
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{"https://ads.example.com/road-rush"});
}

}  // namespace
}  // namespace sf
