/*
 * Drives the ad network through its interstitial, rewarded, banner and native ads, with behaviour
 * such as fill, delays and outcomes set by JSON. The usual path is UseSettings, Initialize, create
 * an ad, LoadAd, run frames, then Show; results arrive through callbacks while frames run, not
 * inside the load call. Interstitial and rewarded ads share one AdOverlay, so only one can be on
 * screen. Tests that loop over cases call ResetNetworks first, so no case starts with the state of
 * the one before.
 */
#include "platform/services/AdMobNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/services/AdMobAdLoader.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AdSdkTestSupport.h"

namespace sf {
namespace {

// Ids the deployment gives, and a behaviour for each kind that a test fills in.
std::string Settings(const std::string& behaviour) {
  // The behaviour must be a complete JSON object, as it is spliced in unchanged; the three closing
  // braces end admob, ads and the root.
  return R"({"ads": {"admob": {"ids": {"app": "app-1", "banner": "unit-banner", "interstitial": "unit-inter",
             "rewarded": "unit-rewarded", "native": "unit-native"}, "behaviour": )" +
         behaviour + "}}}";
}

class AdMobNetworkTest : public test::AdSdkTest {
protected:
  // Records callbacks in arrival order. Both vectors grow together in Note, so onMain[i] tells the
  // thread on which events[i] arrived.
  struct Seen {
    std::vector<std::string> events;
    std::vector<bool> onMain;
    void Note(const std::string& e) {
      events.push_back(e);
      onMain.push_back(MainThreadQueue::IsMainThread());
    }
  };
  // The handlers hold a reference to the caller's Seen, which therefore has to outlive their last
  // call. The same goes for Rewarded.
  std::shared_ptr<AdMobInterstitialAd> Interstitial(Seen& seen) {
    auto ad = AdMobInterstitialAd::Create("unit-inter");
    ad->OnAdLoaded.Add([&] { seen.Note("loaded"); });
    ad->OnAdFailedToLoad.Add([&](const std::string& m) { seen.Note("failed: " + m); });
    ad->OnAdOpening.Add([&] { seen.Note("opening"); });
    ad->OnAdClosed.Add([&] { seen.Note("closed"); });
    ad->OnAdLeavingApplication.Add([&] { seen.Note("left"); });
    return ad;
  }
  std::shared_ptr<AdMobRewardedAd> Rewarded(Seen& seen) {
    auto ad = AdMobRewardedAd::Create("unit-rewarded");
    ad->OnAdLoaded.Add([&] { seen.Note("loaded"); });
    ad->OnAdFailedToLoad.Add([&](const std::string& m) { seen.Note("failed: " + m); });
    ad->OnAdOpening.Add([&] { seen.Note("opening"); });
    ad->OnAdFailedToShow.Add([&](const std::string&) { seen.Note("failed to show"); });
    // The amount is cut to a whole number, so the text reads "reward 10" with no decimals.
    ad->OnUserEarnedReward.Add([&](const AdMobReward& r) { seen.Note("reward " + std::to_string(int(r.amount))); });
    ad->OnAdClosed.Add([&] { seen.Note("closed"); });
    return ad;
  }
};

TEST_F(AdMobNetworkTest, FillAlwaysNeverAndProbability) {
  // The fill text goes into the JSON as it stands, so the words carry their own quotes and the
  // numbers have none. For 0.5 the expected count is 100 with a standard deviation of about 7, so
  // the band of 71 to 129 accepted below lies some four deviations to either side.
  struct Case {
    const char* fill;
    int expectLoaded;  // of 200 loads; -1: between 70 and 130
  } cases[] = {{"\"always\"", 200}, {"\"never\"", 0}, {"0.5", -1}, {"0", 0}, {"1", 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    ResetNetworks();
    UseSettings(Settings(std::string(R"({"interstitial": {"fill": )") + c.fill + R"(, "loadDelay": 0}})"));
    AdMobNetwork::Initialize("app-1");
    int loaded = 0, failed = 0;
    // Holds the ads until their loads have been reported, as the loop variable lets go of each one
    // at once.
    std::vector<std::shared_ptr<AdMobInterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
      auto ad = AdMobInterstitialAd::Create("unit-inter");
      ad->OnAdLoaded.Add([&] { ++loaded; });
      ad->OnAdFailedToLoad.Add([&](const std::string& m) {
        ++failed;
        EXPECT_EQ(m, "No fill.");
      });
      ad->LoadAd({});
      ads.push_back(ad);
    }
    // Even a delay of 0 waits for a frame, so a caller can rely on LoadAd returning before its
    // handlers run.
    EXPECT_EQ(loaded + failed, 0) << "nothing is reported inside the call";
    Run(2);
    EXPECT_EQ(loaded + failed, 200);
    if (c.expectLoaded >= 0) {
      EXPECT_EQ(loaded, c.expectLoaded);
    } else {
      EXPECT_GT(loaded, 70);
      EXPECT_LT(loaded, 130);
    }
  }
}

TEST_F(AdMobNetworkTest, ProbableFillRepeatsWithTheSeedAndLeavesTheGameRandomAlone) {
  UseSettings(Settings(R"({"default": {"fill": 0.5, "loadDelay": 0}})"));
  // Returns 40 characters, one for each load, with 1 for a filled one. The seed is set before
  // Initialize, so it is in place before the network makes its first draw.
  auto pattern = [&](uint64_t seed) {
    ResetNetworks();
    Random::InitState(seed);
    AdMobNetwork::Initialize("app-1");
    std::string bits;
    std::vector<std::shared_ptr<AdMobRewardedAd>> ads;
    for (int i = 0; i < 40; ++i) {
      auto ad = AdMobRewardedAd::Create("unit-rewarded");
      ad->LoadAd({});
      ads.push_back(ad);
    }
    Run(1);
    for (auto& ad : ads) bits += ad->IsLoaded() ? '1' : '0';
    return bits;
  };
  const std::string a = pattern(7);
  Random::InitState(7);
  // The first game draw after seed 7, taken with no ad call in between; the end of the test
  // compares against it.
  const float gameDraw = Random::value();
  EXPECT_EQ(pattern(7), a) << "same seed, same fills";
  EXPECT_NE(pattern(8), a) << "another seed, other fills";

  // Loads in between do not move the game's own generator.
  Random::InitState(7);
  // Initialize and ten loads now stand between the seeding and the draw. If either took a number
  // from the game's generator, the exact comparison below would fail.
  AdMobNetwork::Initialize("app-1");
  for (int i = 0; i < 10; ++i) AdMobRewardedAd::Create("unit-rewarded")->LoadAd({});
  EXPECT_EQ(Random::value(), gameDraw);
}

TEST_F(AdMobNetworkTest, LoadReportsAfterItsDelayAndAReloadSupersedesTheFirst) {
  UseSettings(Settings(R"({"interstitial": {"fill": "always", "loadDelay": 1.0}})"));
  AdMobNetwork::Initialize("app-1");
  Seen seen;
  auto ad = Interstitial(seen);
  ad->LoadAd({});
  EXPECT_EQ(ad->state(), AdMobAdState::Loading);
  // The delay is 1 second: at 0.95 nothing may have arrived, and at 1.05 the report must be there.
  RunSeconds(0.95);
  EXPECT_TRUE(seen.events.empty());
  EXPECT_FALSE(ad->IsLoaded());
  RunSeconds(0.1);
  EXPECT_EQ(seen.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());

  // A second load restarts the clock; only one report arrives for it.
  ad->LoadAd({});
  RunSeconds(0.5);
  ad->LoadAd({});
  // Now 1.2 seconds after the first of these two loads but only 0.7 after the second, so a report
  // here would have to come from the superseded one. Another 0.4 brings the second to 1.1, and its
  // single report raises the count to 2.
  RunSeconds(0.7);
  EXPECT_EQ(seen.events.size(), 1u) << "the superseded load says nothing";
  RunSeconds(0.4);
  EXPECT_EQ(seen.events.size(), 2u);
}

TEST_F(AdMobNetworkTest, LoadsFailWithAReasonWhenNotInitialisedOrTheUnitIsWrong) {
  UseSettings(Settings(R"({"default": {"fill": "always", "loadDelay": 0}})"));
  std::vector<std::string> messages;
  // Runs a frame before returning, because the ad is local to the lambda and its failure arrives
  // only when frames run.
  auto load = [&](const std::string& unit) {
    auto ad = AdMobInterstitialAd::Create(unit);
    ad->OnAdFailedToLoad.Add([&](const std::string& m) { messages.push_back(m); });
    ad->LoadAd({});
    Run(1);
  };
  load("unit-inter");  // before Initialize
  // An empty app id doesn't initialise the network, so the next load fails for the same reason as
  // the first.
  AdMobNetwork::Initialize("");
  EXPECT_TRUE(Debug::Contains("no application identifier"));
  load("unit-inter");
  AdMobNetwork::Initialize("app-1");
  load("");
  load("unit-other");
  load("unit-inter");  // this one loads
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_NE(messages[0].find("not initialised"), std::string::npos);
  EXPECT_NE(messages[1].find("not initialised"), std::string::npos);
  EXPECT_NE(messages[2].find("No ad unit identifier"), std::string::npos);
  EXPECT_NE(messages[3].find("not this app's interstitial unit"), std::string::npos);
  // Refused loads count as requested too: four failures plus the one that loads.
  EXPECT_EQ(AdMobNetwork::LoadsRequested("interstitial"), 5);
}

TEST_F(AdMobNetworkTest, InterstitialShowsForItsTimeThenClosesAndTheOverlayTellsTheFrontEnd) {
  UseSettings(Settings(R"({"interstitial": {"fill": "always", "loadDelay": 0, "showSeconds": 3}})"));
  AdMobNetwork::Initialize("app-1");
  Seen seen;
  auto ad = Interstitial(seen);
  // An interstitial shown too early stays silent, without an event; a rewarded ad reports "failed
  // to show" in that case.
  ad->Show();  // not loaded yet: nothing
  EXPECT_FALSE(AdOverlay::IsShowing());
  ad->LoadAd({});
  Run(1);
  ad->Show();
  ASSERT_TRUE(AdOverlay::IsShowing());
  Run(1);
  auto st = AdOverlay::Current();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->network, "AdMob");
  EXPECT_EQ(st->kind, "interstitial");
  EXPECT_STREQ(st->control(), "Close");
  // One frame lasts 1/60 second, and that much of the 3 seconds has passed.
  EXPECT_NEAR(st->remainingSeconds, 3.0 - 1.0 / 60, 1e-3);
  // A click reports "left" but doesn't end the ad, which runs on for its full time.
  EXPECT_TRUE(AdOverlay::Click());
  // With the first frame this makes about 2.92 seconds, just short of 3; the next 0.2 passes the
  // end.
  RunSeconds(2.9);
  EXPECT_TRUE(AdOverlay::IsShowing());
  RunSeconds(0.2);
  EXPECT_FALSE(AdOverlay::IsShowing());
  // Gives the "closed" callback a frame to arrive after the overlay has gone.
  Run(1);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
  EXPECT_EQ(ad->state(), AdMobAdState::Shown);
  EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
}

TEST_F(AdMobNetworkTest, RewardedOutcomes) {
  // The last case closes a "finished" ad early: the configured outcome pays the reward only if the
  // ad runs to its end.
  struct Case {
    const char* outcome;
    bool closeEarly;
    std::vector<std::string> expect;
  } cases[] = {
      {"finished", false, {"loaded", "opening", "reward 10", "closed"}},
      {"skipped", false, {"loaded", "opening", "closed"}},
      {"failed", false, {"loaded", "failed to show"}},
      {"finished", true, {"loaded", "opening", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.closeEarly ? ", closed early" : ""));
    ResetNetworks();
    UseSettings(Settings(std::string(R"({"rewarded": {"loadDelay": 0, "showSeconds": 2, "rewardedOutcome": ")") +
                         c.outcome + "\"}}"));
    AdMobNetwork::Initialize("app-1");
    Seen seen;
    auto ad = Rewarded(seen);
    ad->LoadAd({});
    Run(1);
    ad->Show();
    // A "failed" outcome never opens the overlay, so there is no "opening" or "closed" either.
    EXPECT_EQ(AdOverlay::IsShowing(), std::string(c.outcome) != "failed");
    if (AdOverlay::IsShowing()) {
      EXPECT_STREQ(AdOverlay::Current()->control(), "Skip");
    }
    if (c.closeEarly) {
      // Ten frames are about 0.17 of the 2 seconds, so the ad is clearly still running when it is
      // skipped.
      Run(10);
      EXPECT_TRUE(AdOverlay::Skip());
    }
    RunSeconds(2.2);
    EXPECT_EQ(seen.events, c.expect);
    EXPECT_FALSE(AdOverlay::IsShowing());
  }
}

TEST_F(AdMobNetworkTest, ShowingWithoutALoadedAdReportsFailedToShow) {
  UseSettings(Settings(R"({"rewarded": {"fill": "never", "loadDelay": 0}})"));
  AdMobNetwork::Initialize("app-1");
  Seen seen;
  auto ad = Rewarded(seen);
  ad->LoadAd({});
  Run(1);
  ad->Show();
  Run(1);
  // The failed load and the failed show are reported separately, so a game that ignores the first
  // still hears about the second.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"failed: No fill.", "failed to show"}));
}

TEST_F(AdMobNetworkTest, CallbacksComeOnTheConfiguredThread) {
  for (const char* thread : {"main", "other"}) {
    SCOPED_TRACE(thread);
    ResetNetworks();
    // The settings stand under "default" and still govern a rewarded ad, which has no section of
    // its own here.
    UseSettings(Settings(std::string(R"({"default": {"loadDelay": 0, "showSeconds": 0.5, "callbacks": ")") + thread +
                         "\"}}"));
    AdMobNetwork::Initialize("app-1");
    Seen seen;
    auto ad = Rewarded(seen);
    ad->LoadAd({});
    Run(1);
    ad->Show();
    RunSeconds(1);
    // Thread choice must not change the events or their order. This is an ASSERT so that the loop
    // below doesn't pass on an empty record.
    ASSERT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening", "reward 10", "closed"}));
    for (bool onMain : seen.onMain) EXPECT_EQ(onMain, std::string(thread) == "main");
  }
}

TEST_F(AdMobNetworkTest, CallsFromACallbackThreadAreRefused) {
  UseSettings(Settings(R"({"default": {"loadDelay": 0, "callbacks": "other"}})"));
  AdMobNetwork::Initialize("app-1");
  auto ad = AdMobInterstitialAd::Create("unit-inter");
  int loads = 0;
  ad->OnAdLoaded.Add([&] {
    ++loads;
    ad->LoadAd({});  // a handler that forgot to pass itself to the main thread
  });
  ad->LoadAd({});
  // With no delay, three frames leave room for a second report if the reload from the handler were
  // accepted.
  Run(3);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Debug::Contains("InterstitialAd.LoadAd was called off the main thread and is ignored"));
  // The refused call leaves the ad as it was; an accepted reload would have put it back to
  // loading.
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdMobNetworkTest, DestroyedAdsReportNothingAndAShownAdStillEnds) {
  UseSettings(Settings(R"({"default": {"loadDelay": 0.5, "showSeconds": 1}})"));
  AdMobNetwork::Initialize("app-1");
  Seen loading, showing;
  auto a = Interstitial(loading);
  a->LoadAd({});
  // Destroyed while its load is still pending, so the 0.5 second delay runs out without any event.
  a->Destroy();
  auto b = Interstitial(showing);
  b->LoadAd({});
  RunSeconds(0.6);
  b->Show();
  Run(1);
  b->Destroy();
  // Gives up the test's own reference as well: the overlay must finish its second without help
  // from the ad's owner.
  b.reset();
  EXPECT_TRUE(AdOverlay::IsShowing()) << "what is on screen stays until it ends";
  RunSeconds(1.1);
  EXPECT_FALSE(AdOverlay::IsShowing());
  EXPECT_TRUE(loading.events.empty());
  // No "closed" follows, since a destroyed ad no longer calls its handlers even though the overlay
  // ended normally.
  EXPECT_EQ(showing.events, (std::vector<std::string>{"loaded", "opening"}));
  a->LoadAd({});
  EXPECT_TRUE(Debug::Contains("LoadAd on a destroyed interstitial is ignored"));
}

TEST_F(AdMobNetworkTest, OnlyOneAdOnScreenAtATime) {
  UseSettings(Settings(R"({"default": {"loadDelay": 0, "showSeconds": 1}})"));
  AdMobNetwork::Initialize("app-1");
  Seen first, second;
  auto a = Interstitial(first);
  auto b = Interstitial(second);
  a->LoadAd({});
  b->LoadAd({});
  Run(1);
  a->Show();
  // Refused because the first ad holds the overlay. The loaded ad isn't used up by the attempt, so
  // it can be shown once the screen is free.
  b->Show();
  EXPECT_TRUE(b->IsLoaded()) << "the second stays loaded for later";
  EXPECT_TRUE(Debug::Contains("another ad is on screen"));
}

TEST_F(AdMobNetworkTest, BannerAppearsWhenLoadedHidesAndGoes) {
  UseSettings(Settings(R"({"banner": {"loadDelay": 0.2}})"));
  AdMobNetwork::Initialize("app-1");
  Seen seen;
  auto banner = AdMobBannerView::Create("unit-banner", AdMobAdSize::Leaderboard(), AdMobAdPosition::TopRight);
  banner->OnAdLoaded.Add([&] { seen.Note("loaded"); });
  banner->OnAdOpening.Add([&] { seen.Note("opening"); });
  banner->OnAdLeavingApplication.Add([&] { seen.Note("left"); });
  banner->OnAdClosed.Add([&] { seen.Note("closed"); });
  banner->LoadAd({});
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
  // A banner becomes visible by loading, without a call to Show; 0.3 seconds covers its delay of
  // 0.2.
  RunSeconds(0.3);
  ASSERT_EQ(AdMobBannerView::Visible().size(), 1u);
  EXPECT_EQ(AdMobBannerView::Visible()[0].size, AdMobAdSize::Leaderboard());
  EXPECT_EQ(AdMobBannerView::Visible()[0].position, AdMobAdPosition::TopRight);
  banner->Click();
  Run(1);
  // One click produces the last three events, as the banner opens its target, the app is left and
  // the player returns.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
  banner->Hide();
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
  // Hide keeps the loaded ad, so Show brings it back at once without a new load.
  banner->Show();
  EXPECT_EQ(AdMobBannerView::Visible().size(), 1u);
  banner->Destroy();
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
  banner->Show();
  EXPECT_TRUE(AdMobBannerView::Visible().empty()) << "a destroyed banner never comes back";
}

TEST_F(AdMobNetworkTest, AdaptiveBannerHeightFollowsTheWidth) {
  EXPECT_EQ(AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(411).height, 59);
  // The narrow width gives a height of 50 and the very wide one 90, with 411 in between at 59. A
  // width of 0 comes back as 1.
  EXPECT_EQ(AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(200).height, 50);
  EXPECT_EQ(AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(2000).height, 90);
  EXPECT_EQ(AdMobAdSize::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(0).width, 1);
}

TEST_F(AdMobNetworkTest, NativeAdsArriveWithContentAndLoadersMustAskForTheFormat) {
  UseSettings(Settings(R"({"native": {"loadDelay": 0.1, "callbacks": "other"}})"));
  AdMobNetwork::Initialize("app-1");
  AdMobNativeAdContent content = AdMobAdLoader::SampleContent();
  // The sample content brings one image; this second one names no file, and together they make the
  // two textures checked below.
  content.images.push_back({64, 64, 0xFF0000FFu, "second", ""});
  AdMobAdLoader::SetContent(content);

  std::vector<std::shared_ptr<AdMobNativeAd>> ads;
  std::vector<std::string> failures;
  // Atomic because the handler writes it on the callback thread while the test reads it on the
  // main one.
  std::atomic<bool> anyOnMain{false};
  auto loader = AdMobAdLoader::Create("unit-native");
  // A loader has to ask for this format before loading. The plain loader below leaves the step
  // out, and its load fails with that reason.
  loader->ForUnifiedNativeAd();
  loader->OnUnifiedNativeAdLoaded.Add([&](std::shared_ptr<AdMobNativeAd> ad) {
    anyOnMain = anyOnMain || MainThreadQueue::IsMainThread();
    ads.push_back(ad);
  });
  loader->LoadAd({});
  // Two loads on one loader both deliver an ad, whereas a second load on an interstitial replaces
  // the first. The ads are numbered in turn, which gives the headlines #1 and #2.
  loader->LoadAd({});
  auto plain = AdMobAdLoader::Create("unit-native");
  plain->OnAdFailedToLoad.Add([&](const std::string& m) { failures.push_back(m); });
  plain->LoadAd({});
  RunSeconds(0.2);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_FALSE(anyOnMain);
  EXPECT_EQ(ads[0]->GetHeadlineText(), "Sample native ad #1");
  EXPECT_EQ(ads[1]->GetHeadlineText(), "Sample native ad #2");
  ASSERT_EQ(ads[0]->GetTextureList().size(), 2u);
  EXPECT_EQ(ads[0]->GetTextureList()[1].caption, "second");
  EXPECT_EQ(ads[0]->GetCallToActionText(), "Install");
  GameObject* button = world->Create("Button");
  EXPECT_TRUE(ads[0]->RegisterCallToActionGameObject(button));
  EXPECT_EQ(ads[0]->callToActionObject(), button);
  // Destroying a native ad empties its texts and makes it refuse further registrations, so game
  // code that still holds the pointer gets empty answers.
  ads[0]->Destroy();
  EXPECT_TRUE(ads[0]->GetHeadlineText().empty());
  EXPECT_FALSE(ads[0]->RegisterCallToActionGameObject(button));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("not asked for any native ad format"), std::string::npos);
}

}  // namespace
}  // namespace sf
