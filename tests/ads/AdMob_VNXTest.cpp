/*
 * Drives the AdMob_VNX wrapper against simulated ad networks and checks its class-wide fields, the
 * number of loads requested and the lines it logs. A test first calls StartWrapper with a JSON
 * "behaviour" that sets load delay, fill, show time, reward outcome or callback thread, then steps
 * the world with Run or RunSeconds and looks at the result. The wrapper replaces its ad objects as
 * it goes, so tests keep a copy of the old pointer to tell a new object from a reused one.
 */
#include "ads/AdMob_VNX.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"

namespace sf {
namespace {

// The AdsTest base blanks the wrapper's static ids before and after each test, so StartWrapper has
// to fill them in every time.
class AdMob_VNXTest : public test::AdsTest {
protected:
  // The ids a scene's AdsIds_VNX would hand over, then the wrapper's start sequence.
  AdMob_VNX* StartWrapper(const std::string& behaviour, BannerSize size = BannerSize::Banner,
                          BannerPosition position = BannerPosition::Bottom) {
    // Settings and static fields come before the component because its Start, run by the single
    // step below, already requests the first ads.
    UseSettings(Deployment(behaviour));
    AdMob_VNX::appId = "app-1";
    AdMob_VNX::bannerID = "unit-banner";
    AdMob_VNX::interstitialID = "unit-inter";
    AdMob_VNX::rewardedAdID = "unit-rewarded";
    AdMob_VNX::bannerSize = size;
    AdMob_VNX::bannerPosition = position;
    auto* w = world->Create("AdMob")->AddComponent<AdMob_VNX>();
    Run(1);  // Start
    return w;
  }
};

TEST_F(AdMob_VNXTest, StartSetsUpTheSdkAndLoadsTheFirstAds) {
  StartWrapper(R"({"default": {"loadDelay": 0.5}})");
  EXPECT_TRUE(AdMobNetwork::iOSAppPauseOnBackground());
  EXPECT_TRUE(AdMobNetwork::IsInitialized());
  ASSERT_TRUE(AdMob_VNX::interstitial);
  ASSERT_TRUE(AdMob_VNX::rewardedAd);
  // The 0.5 s load delay outlasts the one step in StartWrapper, so both ads are still loading
  // here; the 0.6 s below carries them past it.
  EXPECT_EQ(AdMob_VNX::interstitial->state(), AdMobAdState::Loading);
  EXPECT_EQ(AdMob_VNX::rewardedAd->state(), AdMobAdState::Loading);
  // The expected id is the "testDevice" entry of the settings text built by Deployment.
  EXPECT_EQ(AdMob_VNX::CreateAdRequest().testDevices, std::vector<std::string>{"123456789012345"});
  RunSeconds(0.6);
  EXPECT_TRUE(AdMob_VNX::IsInterstitialReady());
  EXPECT_TRUE(Debug::Contains("HandleInterstitialLoaded event received."));

  // The next scene is registered with an empty builder, so an "AdMob" object found in it can only
  // have been carried over.
  World::RegisterScene(950, "AdMobTestNextScene", [](World&) {});
  world->LoadSceneNow("AdMobTestNextScene");
  EXPECT_NE(world->Find("AdMob"), nullptr) << "the wrapper survives scene loads";
}

// The table covers the five fixed sizes and seven anchors. Adaptive has its own test because its
// width depends on the display.
TEST_F(AdMob_VNXTest, BannerSizeAndAnchorFromTheChoices) {
  struct Case {
    BannerSize size;
    BannerPosition position;
    AdMobAdSize sdkSize;
    AdMobAdPosition sdkPosition;
  } cases[] = {
      {BannerSize::Banner, BannerPosition::Bottom, AdMobAdSize::Banner(), AdMobAdPosition::Bottom},
      {BannerSize::SmartBanner, BannerPosition::Top, AdMobAdSize::SmartBanner(), AdMobAdPosition::Top},
      {BannerSize::MediumRectangle, BannerPosition::TopLeft, AdMobAdSize::MediumRectangle(), AdMobAdPosition::TopLeft},
      {BannerSize::IABBanner, BannerPosition::TopRight, AdMobAdSize::IABBanner(), AdMobAdPosition::TopRight},
      {BannerSize::Leaderboard, BannerPosition::BottomLeft, AdMobAdSize::Leaderboard(), AdMobAdPosition::BottomLeft},
      {BannerSize::Banner, BannerPosition::BottomRight, AdMobAdSize::Banner(), AdMobAdPosition::BottomRight},
      {BannerSize::Banner, BannerPosition::Center, AdMobAdSize::Banner(), AdMobAdPosition::Center},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    // Each pass adds another wrapper to the same world without a reset, so this also shows that a
    // later start overwrites the size and anchor of the one before.
    StartWrapper("{}", c.size, c.position);
    EXPECT_EQ(AdMob_VNX::adSize, c.sdkSize);
    EXPECT_EQ(AdMob_VNX::adPosition, c.sdkPosition);
  }
}

TEST_F(AdMob_VNXTest, AdaptiveBannerWidthFromTheSafeAreaOrTheScreen) {
  // Width in pixels divided by density gives the requested width, with the fraction dropped: 1080
  // / 2.625 = 411.4, so 411. The second display gives 1200 / 2 = 600.
  DeviceDisplay::Set(1080, 2340, 1080, 2.625f);
  StartWrapper("{}", BannerSize::Adaptive);
  EXPECT_TRUE(Debug::Contains("requesting width: 411"));
  EXPECT_EQ(AdMob_VNX::adSize.kind, AdMobAdSize::Kind::AnchoredAdaptive);
  EXPECT_EQ(AdMob_VNX::adSize.width, 411);

  Debug::ClearRecord();
  DeviceDisplay::Set(1200, 1920, 0, 2.f);  // no safe area: the screen width counts
  StartWrapper("{}", BannerSize::Adaptive);
  EXPECT_TRUE(Debug::Contains("requesting width: 600"));
}

// IsInterstitialReady is more than a query: asked during a load, it answers false, destroys the
// loading object and requests another, which starts its own load delay.
TEST_F(AdMob_VNXTest, ReadinessTestWhileLoadingStartsAnotherLoad) {
  StartWrapper(R"({"default": {"loadDelay": 1}})");
  auto first = AdMob_VNX::interstitial;
  // Taken after the start, so the wrapper's first load is already in the count and the difference
  // shows only what the readiness test adds.
  const int loads = AdMobNetwork::LoadsRequested("interstitial");
  EXPECT_FALSE(AdMob_VNX::IsInterstitialReady());
  EXPECT_EQ(AdMobNetwork::LoadsRequested("interstitial"), loads + 1);
  EXPECT_NE(AdMob_VNX::interstitial, first) << "the loading object is replaced";
  EXPECT_EQ(first->state(), AdMobAdState::Destroyed);
  // After 1.1 s both loads would be due, so a count of one proves that the destroyed object stays
  // silent.
  RunSeconds(1.1);
  EXPECT_EQ(Debug::Count("HandleInterstitialLoaded event received."), 1) << "only the new object reports";
}

TEST_F(AdMob_VNXTest, AFailedLoadIsLoggedAndNotRetriedByItself) {
  // The "interstitial" entry applies to that format alone; the rewarded video still follows
  // "default" and can fill.
  StartWrapper(R"({"default": {"loadDelay": 0.1}, "interstitial": {"fill": "never", "loadDelay": 0.1}})");
  RunSeconds(0.2);
  EXPECT_TRUE(Debug::Contains("HandleInterstitialFailedToLoad event received with message: No fill."));
  const int loads = AdMobNetwork::LoadsRequested("interstitial");
  // Five seconds is fifty times the load delay, long enough for an automatic retry to show up in
  // the count.
  RunSeconds(5);
  EXPECT_EQ(AdMobNetwork::LoadsRequested("interstitial"), loads);
}

// Unlike a readiness test during loading, one made while the ad is on screen must leave the object
// alone, or the shown ad would be destroyed before its close event.
TEST_F(AdMob_VNXTest, ShowInterstitialKeepsTheShownAdUntilItClosesThenLoadsTheNext) {
  StartWrapper(R"({"default": {"loadDelay": 0, "showSeconds": 1}})");
  Run(1);
  ASSERT_TRUE(AdMob_VNX::IsInterstitialReady());
  auto shown = AdMob_VNX::interstitial;
  const int loads = AdMobNetwork::LoadsRequested("interstitial");
  AdMob_VNX::ShowInterstitial();
  EXPECT_TRUE(AdOverlay::IsShowing());
  EXPECT_TRUE(AdMob_VNX::isInterstitialOnScreen());
  EXPECT_FALSE(AdMob_VNX::IsInterstitialReady()) << "nothing is ready while it is on screen";
  EXPECT_EQ(AdMob_VNX::interstitial, shown) << "neither the show's request nor a readiness test replaces it";
  // Compared after both the show and the readiness test, so it covers loads that either of them
  // might start.
  EXPECT_EQ(AdMobNetwork::LoadsRequested("interstitial"), loads);
  RunSeconds(1.1);
  EXPECT_FALSE(AdOverlay::IsShowing());
  EXPECT_FALSE(AdMob_VNX::isInterstitialOnScreen());
  EXPECT_NE(AdMob_VNX::interstitial, shown);
  EXPECT_EQ(shown->state(), AdMobAdState::Destroyed);
  EXPECT_EQ(AdMobNetwork::LoadsRequested("interstitial"), loads + 1) << "one load, started by the close";
  // Asked last on purpose: had the next ad not been loaded, this call could request a load itself
  // and spoil the count above.
  EXPECT_TRUE(AdMob_VNX::IsInterstitialReady());
}

TEST_F(AdMob_VNXTest, InterstitialAndBannerEventsAreLogged) {
  // Only the banner is denied a fill; the interstitial falls back to "default", so one start
  // serves both the success and the failure events.
  StartWrapper(R"({"default": {"loadDelay": 0, "showSeconds": 0.5},
                   "banner": {"fill": "never", "loadDelay": 0}})");
  Run(1);
  ASSERT_TRUE(AdMob_VNX::IsInterstitialReady());
  AdMob_VNX::ShowInterstitial();
  Run(1);
  // The click has to come while the ad is still up, since it causes the left-application event;
  // the 0.6 s after it outlasts the 0.5 s show and brings the close.
  AdOverlay::Click();
  RunSeconds(0.6);
  EXPECT_TRUE(Debug::Contains("HandleInterstitialOpened event received"));
  EXPECT_TRUE(Debug::Contains("HandleInterstitialLeftApplication event received"));
  EXPECT_TRUE(Debug::Contains("HandleInterstitialClosed event received"));
  // Reads the state directly, because IsInterstitialReady may start a load of its own.
  EXPECT_EQ(AdMob_VNX::interstitial->state(), AdMobAdState::Loaded) << "closing loaded the next";

  AdMob_VNX::RequestBanner();
  Run(1);
  EXPECT_TRUE(Debug::Contains("HandleFailedToReceiveAd event received with message: No fill."));
}

TEST_F(AdMob_VNXTest, BannerRequestHideAndDestroy) {
  StartWrapper(R"({"default": {"loadDelay": 0}})", BannerSize::Leaderboard, BannerPosition::Top);
  AdMob_VNX::HideBanner();  // none yet: nothing happens
  AdMob_VNX::RequestBanner();
  auto first = AdMob_VNX::bannerView;
  AdMob_VNX::RequestBanner();
  EXPECT_TRUE(first->isDestroyed()) << "a new banner replaces the old one";
  Run(1);
  EXPECT_TRUE(Debug::Contains("HandleAdLoaded event received."));
  // Exactly one visible banner means that the replaced one has left the screen as well.
  ASSERT_EQ(AdMobBannerView::Visible().size(), 1u);
  EXPECT_EQ(AdMobBannerView::Visible()[0].size, AdMobAdSize::Leaderboard());
  // A single click is enough to produce the opened, left-application and closed events checked
  // below.
  AdMob_VNX::bannerView->Click();
  Run(1);
  EXPECT_TRUE(Debug::Contains("HandleAdOpened event received"));
  EXPECT_TRUE(Debug::Contains("HandleAdLeftApplication event received"));
  EXPECT_TRUE(Debug::Contains("HandleAdClosed event received"));
  AdMob_VNX::HideBanner();
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
  AdMob_VNX::DestroyBanner();
  // A set pointer does not mean a usable banner: after DestroyBanner, only isDestroyed tells the
  // two apart.
  EXPECT_TRUE(AdMob_VNX::bannerView) << "the field keeps the destroyed banner";
  EXPECT_TRUE(AdMob_VNX::bannerView->isDestroyed());
  AdMob_VNX::HideBanner();
  AdMob_VNX::DestroyBanner();  // both harmless on a destroyed banner
}

TEST_F(AdMob_VNXTest, EarnedRewardPaysOnTheMainThreadWhicheverThreadReports) {
  for (const char* thread : {"main", "other"}) {
    SCOPED_TRACE(thread);
    // Both passes share one fixture, so networks, toasts and counters are cleared by hand;
    // otherwise the second pass would see the first one's payout.
    ResetNetworks();
    Toasts::Clear();
    paid = paidOffMain = 0;
    StartWrapper(std::string(R"({"default": {"loadDelay": 0, "showSeconds": 1, "callbacks": ")") + thread + "\"}}");
    // The code in Data::value selects the reward to pay, so it must equal the one registered with
    // CountRewards.
    Data::value = 5;
    CountRewards(5);
    RunSeconds(0.1);
    ASSERT_TRUE(AdMob_VNX::rewardedAd->IsLoaded());
    auto shown = AdMob_VNX::rewardedAd;
    AdMob_VNX::ShowRewardedAdmob();
    RunSeconds(1.1);
    EXPECT_EQ(paid, 1);
    // The payout count alone would also pass for a handler run on the reporting thread; this rules
    // that out.
    EXPECT_EQ(paidOffMain, 0);
    ASSERT_EQ(Toasts::History().size(), 1u);
    EXPECT_EQ(Toasts::History()[0].text, "Reward hase added");
    EXPECT_NE(AdMob_VNX::rewardedAd, shown) << "closing made the next rewarded video";
    RunSeconds(0.1);
    EXPECT_TRUE(AdMob_VNX::rewardedAd->IsLoaded());
    EXPECT_FALSE(Debug::Contains("off the main thread")) << "every handler ran on the main thread";
  }
}

TEST_F(AdMob_VNXTest, ARewardedVideoClosedWithoutRewardPaysNothing) {
  // The "skipped" outcome lets the video run its full two seconds and still earn nothing; the
  // second half of the test closes one early instead.
  StartWrapper(R"({"default": {"loadDelay": 0, "showSeconds": 2}, "rewarded": {"rewardedOutcome": "skipped"}})");
  Data::value = 5;
  // The handler is registered although no payout is expected, because without it the counter would
  // stay 0 even if a reward were paid.
  CountRewards(5);
  Run(1);
  auto shown = AdMob_VNX::rewardedAd;
  AdMob_VNX::ShowRewardedAdmob();
  RunSeconds(2.1);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Toasts::History().empty());
  EXPECT_NE(AdMob_VNX::rewardedAd, shown);
  EXPECT_EQ(AdMob_VNX::rewardedAd->state(), AdMobAdState::Loaded) << "a new video loaded";

  // Closed early by the player: no reward either.
  AdMob_VNX::ShowRewardedAdmob();
  Run(5);
  AdOverlay::Skip();
  Run(2);
  EXPECT_EQ(paid, 0);
}

// With a 3 s delay the first video is still loading. The show call does not wait for it: it logs,
// replaces the object and puts nothing on screen.
TEST_F(AdMob_VNXTest, ShowingARewardedVideoThatIsNotReadyLoadsOne) {
  StartWrapper(R"({"default": {"loadDelay": 3}})");
  auto loading = AdMob_VNX::rewardedAd;
  AdMob_VNX::ShowRewardedAdmob();
  EXPECT_TRUE(Debug::Contains("Rewarded ad is not ready yet"));
  EXPECT_NE(AdMob_VNX::rewardedAd, loading);
  EXPECT_FALSE(AdOverlay::IsShowing());
}

}  // namespace
}  // namespace sf
