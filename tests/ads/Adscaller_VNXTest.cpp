#include "ads/Adscaller_VNX.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"

namespace sf {
namespace {

using Place = Adscaller_VNX::AdLocation;

// A network's behaviour whose `kind` fills ("always") or not ("never"), at once.
std::string Fill(const char* fill, const char* kind) {
  return std::string(R"({"default": {"loadDelay": 0.05, "showSeconds": 1}, ")") + kind + R"(": {"fill": ")" + fill +
         "\"}}";
}

class Adscaller_VNXTest : public test::AdsTest {
protected:
  /// Ad services whose networks fill (or not) their interstitials; the internet answers in 20 ms.
  void Start(const char* admob, const char* video, const char* lovin) {
    StartAdServices(Fill(admob, "interstitial"), Fill(lovin, "interstitial"), Fill(video, "video"));
    Ping::SetFakePeer([this](const std::string&) { return replyMs; });
    RunSeconds(0.2);  // every first load is in
  }
  /// An inactive panel carrying a caller for `place`.
  Adscaller_VNX* Caller(Place place) {
    GameObject* panel = world->Create("Panel" + std::to_string(static_cast<int>(place)));
    panel->SetActive(false);
    auto* c = panel->AddComponent<Adscaller_VNX>();
    c->adLocation = place;
    return c;
  }
  /// Opens the caller's panel, waits for the connectivity answer and closes the panel again; the
  /// network whose ad came on screen, or "" (the ad then runs out).
  std::string Open(Adscaller_VNX* c) {
    Debug::ClearRecord();
    c->gameObject()->SetActive(true);
    Run(3);
    auto shown = AdOverlay::Current();
    c->gameObject()->SetActive(false);
    if (shown) RunSeconds(1.1);
    return shown ? shown->network : "";
  }
  static int Misses(const char* network) {
    return Debug::Count(std::string("Adscaller_VNX: ") + network + " has no interstitial ready");
  }

  std::optional<int> replyMs = 20;
};

TEST_F(Adscaller_VNXTest, TheFirstMainMenuVisitIsAdFreeAndASelectionVisitCountsToo) {
  Start("always", "never", "never");
  Adscaller_VNX* menu = Caller(Place::MainMenu);
  EXPECT_EQ(Open(menu), "");
  EXPECT_EQ(AdsIds_VNX::adsCount, 1);
  EXPECT_EQ(Open(menu), "AdMob");
  EXPECT_EQ(AdsIds_VNX::adsCount, 1) << "later main-menu visits do not count";

  AdsIds_VNX::adsCount = 0;  // a new run that opens a selection screen first
  RunSeconds(1.5);           // the next interstitial has loaded
  EXPECT_EQ(Open(Caller(Place::Selection)), "AdMob");
  EXPECT_EQ(AdsIds_VNX::adsCount, 1);
  RunSeconds(1.5);
  EXPECT_EQ(Open(menu), "AdMob") << "the selection visit already made the menu's next visit an ad occasion";
}

TEST_F(Adscaller_VNXTest, TheGameEndWalkFollowsThePrioritiesAndFallsBack) {
  struct Case {
    std::vector<int> priorities;
    const char *admob, *video, *lovin;
    std::string shown;
    int admobTries, videoTries, lovinTries, count;
  } cases[] = {
      {{0, 1, 2, 3}, "never", "never", "never", "", 2, 1, 1, 4},
      {{2, 2, 2, 2}, "always", "never", "always", "", 0, 4, 0, 4},
      {{9, 0, 2, 3}, "always", "always", "always", "", 0, 0, 0, 0},
      {{3, 2, 0, 1}, "always", "always", "always", "AppLovin", 0, 0, 0, 0},
      {{3, 2, 0, 1}, "always", "always", "never", "Video ads", 0, 0, 1, 0},
      {{2, 3, 7, 0}, "always", "never", "never", "", 0, 1, 1, 2},
      {{0, 1, 2, 3}, "never", "never", "always", "AppLovin", 2, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.priorities) + " " + c.admob + c.video + c.lovin);
    world = std::make_unique<World>();
    ResetNetworks();
    ResetClassWide();
    Start(c.admob, c.video, c.lovin);
    AdsIds_VNX::AdPriority0 = c.priorities[0];
    AdsIds_VNX::AdPriority1 = c.priorities[1];
    AdsIds_VNX::AdPriority2 = c.priorities[2];
    AdsIds_VNX::AdPriority3 = c.priorities[3];
    Adscaller_VNX* end = Caller(Place::GameEnd);
    EXPECT_EQ(Open(end), c.shown);
    EXPECT_EQ(Misses("AdMob"), c.admobTries);
    EXPECT_EQ(Misses("the video network"), c.videoTries);
    EXPECT_EQ(Misses("AppLovin"), c.lovinTries);
    EXPECT_EQ(end->nextPriorityEntry(), c.count);
    EXPECT_EQ(AdsIds_VNX::adsCount, 1);
    EXPECT_EQ(PreferencesStore::Shared().GetInt("AdsShow", 0), 1);
  }
}

TEST_F(Adscaller_VNXTest, AUsedUpListShowsNothingUntilAnOfflineAnswerShowsAdMob) {
  Start("never", "never", "never");
  Adscaller_VNX* end = Caller(Place::GameEnd);
  Open(end);
  ASSERT_EQ(end->nextPriorityEntry(), 4);
  EXPECT_EQ(Open(end), "");
  EXPECT_EQ(Misses("AdMob") + Misses("the video network") + Misses("AppLovin"), 0) << "nothing is tried any more";
  EXPECT_EQ(AdsIds_VNX::adsCount, 2) << "every game-end occasion counts";

  UseSettings(Deployment(R"({"default": {"loadDelay": 0.05, "showSeconds": 1}})"));  // AdMob fills from now on
  AdMob_VNX::RequestInterstitial();
  RunSeconds(0.2);
  replyMs = 300;  // too slow: the check answers "offline"
  EXPECT_EQ(Open(end), "");
  RunSeconds(1.2);  // the time-out of the check passes
  EXPECT_EQ(AdOverlay::Current() ? AdOverlay::Current()->network : "", "AdMob");
  EXPECT_EQ(end->nextPriorityEntry(), 0) << "a show by the AdMob try starts the list again";
}

TEST_F(Adscaller_VNXTest, ThePauseRuleAndItsOfflineAnswer) {
  struct Case {
    const char *admob, *video, *lovin;
    std::optional<int> replyMs;
    std::string shown;
  } cases[] = {
      {"always", "always", "always", 20, "Video ads"},
      {"always", "never", "always", 20, "AppLovin"},
      {"always", "never", "never", 20, "AdMob"},
      {"never", "never", "never", 20, ""},
      {"always", "always", "always", std::nullopt, "AdMob"},  // offline: the AdMob try, not the rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.admob) + c.video + c.lovin);
    world = std::make_unique<World>();
    ResetNetworks();
    ResetClassWide();
    replyMs = c.replyMs;
    Start(c.admob, c.video, c.lovin);
    Adscaller_VNX* pause = Caller(Place::Pause);
    pause->gameObject()->SetActive(true);
    for (int frame = 0; frame < 80 && !AdOverlay::IsShowing(); ++frame) Run(1);  // the offline answer takes 1 s
    auto shown = AdOverlay::Current();
    EXPECT_EQ(shown ? shown->network : "", c.shown);
  }
}

TEST_F(Adscaller_VNXTest, WithoutReachabilityOrWhileTheCheckIsBusyNothingIsAsked) {
  Start("always", "always", "always");
  Reachability::SetTestOverride(-1);
  Adscaller_VNX* end = Caller(Place::GameEnd);
  EXPECT_EQ(Open(end), "");
  EXPECT_EQ(AdsIds_VNX::adsCount, 0);
  EXPECT_FALSE(CheckInternetPing_Brasswick::_instance->isBusy()) << "no ping was sent";

  Reachability::SetTestOverride(1);
  Adscaller_VNX* menu = Caller(Place::MainMenu);
  Adscaller_VNX* selection = Caller(Place::Selection);
  menu->gameObject()->SetActive(true);
  selection->gameObject()->SetActive(true);  // same frame: the check is busy and drops this one
  Run(3);
  EXPECT_EQ(AdsIds_VNX::adsCount, 1) << "only the main menu's answer came";
  EXPECT_FALSE(AdOverlay::IsShowing());
}

}  // namespace
}  // namespace sf
