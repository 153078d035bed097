/*
 * Checks which network's rewarded video is played and what the player gets for it. Three helpers
 * write the behaviour of the simulated networks, the services start with them, and after the loads
 * have had time the controller is asked for an ad. The overlay then tells which network won, while
 * the toasts, the log and the payout for Data::value tell how it ended. The networks and
 * class-wide values outlive a world, so the table tests reset them for each row.
 */
#include "ads/RewardedAdsController.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"

namespace sf {
namespace {

// Behaviours of the three networks' rewarded kinds: "always" fills, "never" does not.
std::string Admob(const char* fill, const char* outcome = "finished") {
  return std::string(R"({"default": {"loadDelay": 0.1, "showSeconds": 1}, "rewarded": {"fill": ")") + fill +
         R"(", "rewardedOutcome": ")" + outcome + R"("}})";
}
std::string Lovin(const char* fill) {
  return std::string(R"({"default": {"loadDelay": 0.1, "showSeconds": 1}, "rewardedInterstitial": {"fill": ")") +
         fill + R"("}})";
}
std::string Video(const char* fill, const char* outcome = "finished") {
  return std::string(R"({"default": {"loadDelay": 0.1, "showSeconds": 1}, "rewardedVideo": {"fill": ")") + fill +
         R"(", "rewardedOutcome": ")" + outcome + R"("}})";
}

class RewardedAdsControllerTest : public test::AdsTest {
protected:
  // Returns the toast texts in the order of the history, so a comparison also catches an extra or
  // missing toast.
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> out;
    for (const ToastShown& t : Toasts::History()) out.push_back(t.text);
    return out;
  }
};

// The order is AdMob, then the video network, then AppLovin. AppLovin's reward is paid without a
// toast, and when no network is ready the player gets only the message that no video is available.
TEST_F(RewardedAdsControllerTest, TheFirstReadyNetworkPlaysAndItsRewardIsPaidToTheCodeStored) {
  struct Case {
    const char* admob;
    const char* video;
    const char* lovin;
    const char* network;  // on screen, or "" for none
    int paid;
    std::vector<std::string> toasts;
  } cases[] = {
      {"always", "always", "always", "AdMob", 1, {"Reward hase added"}},
      {"never", "always", "always", "Video ads", 1, {"Reward hase added"}},
      {"never", "never", "always", "AppLovin", 1, {}},
      {"never", "never", "never", "", 0, {"Video ad not available at this time"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.admob) + " " + c.video + " " + c.lovin);
    world = std::make_unique<World>();
    ResetNetworks();
    ResetClassWide();
    Toasts::Clear();
    paid = 0;
    StartAdServices(Admob(c.admob), Lovin(c.lovin), Video(c.video));
    RunSeconds(0.5);  // every load has had its time
    CountRewards(1);
    Data::value = 1;
    ASSERT_TRUE(RewardedAdsController::Instance);
    RewardedAdsController::Instance->ShowRewardedAd();
    // The overlay is read before any further frame runs, because the ad closes by itself after one
    // second.
    auto shown = AdOverlay::Current();
    EXPECT_EQ(shown ? shown->network : "", c.network);
    RunSeconds(1.5);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(ToastTexts(), c.toasts);
    EXPECT_EQ(Data::value, 1) << "the code stays set";
  }
}

// AdMob is kept empty so that the video network is the one played. Its three outcomes differ in
// log level as well as in text, and a skipped or failed video pays nothing.
TEST_F(RewardedAdsControllerTest, TheVideoNetworksResultIsLoggedToastedAndPaidOnlyWhenFinished) {
  struct Case {
    const char* outcome;
    const char* line;
    LogLevel level;
    const char* toast;
    int paid;
  } cases[] = {
      {"finished", "The ad was successfully shown.", LogLevel::Info, "Reward hase added", 1},
      {"skipped", "The ad was skipped before reaching the end.", LogLevel::Info, "try again to get reward", 0},
      {"failed", "The ad failed to be shown.", LogLevel::Error, "The ad failed to load", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    world = std::make_unique<World>();
    ResetNetworks();
    ResetClassWide();
    Toasts::Clear();
    Debug::ClearRecord();
    paid = 0;
    StartAdServices(Admob("never"), Lovin("always"), Video("always", c.outcome));
    RunSeconds(0.5);
    CountRewards(4);
    Data::value = 4;
    RewardedAdsController::Instance->ShowRewardedAd();
    RunSeconds(1.5);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{c.toast});
    bool logged = false;
    // Text and level must match on the same entry; the right words at the wrong level do not
    // count.
    for (const LogEntry& e : Debug::Record()) logged |= e.text == c.line && e.level == c.level;
    EXPECT_TRUE(logged) << c.line;
  }
}

TEST_F(RewardedAdsControllerTest, AdMobAloneOnTheButtonAndTheFirstControllerServes) {
  StartAdServices(Admob("never"), Lovin("always"), Video("always"));
  RunSeconds(0.5);
  RewardedAdsController* first = RewardedAdsController::Instance.get();
  {
    // The second controller is created while the first is alive and gets a frame to start, so it
    // has had its chance to take over Instance.
    World::BuildScope scope(*world);
    world->Create("SecondControllers")->AddComponent<RewardedAdsController>();
  }
  Run(1);
  EXPECT_EQ(RewardedAdsController::Instance.get(), first) << "a later instance is not used";

  // The method is called by its name, the way a button does it. Unlike ShowRewardedAd it asks
  // AdMob only, so the two other networks stay unused although both have a video loaded.
  ASSERT_TRUE(first->CallMethod("ShowRewarded"));
  EXPECT_FALSE(AdOverlay::IsShowing()) << "AdMob has no video and the others are not asked";
  EXPECT_TRUE(Debug::Contains("Rewarded ad is not ready yet"));
}

}  // namespace
}  // namespace sf
