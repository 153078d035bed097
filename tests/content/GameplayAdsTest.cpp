// The ad places of the gameplay scene, played through its buttons with the deployment overlays
// that ship in data/: the pause panel's interstitial and native ad card, the end panels'
// interstitial, the game standing still under an ad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ads/Adscaller_VNX.h"
#include "platform/audio/AudioListener.h"
#include "platform/kits/DamagePackage.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/ui/Text.h"
#include "support/AdScenes.h"
#include "support/GameSceneTest.h"

namespace sf {
namespace {

class GameplayAdsTest : public test::GameSceneTest {
protected:
  // The world belongs to a base class, while ads_ is a member of this one and would be destroyed
  // first. Resetting the world in the destructor body puts it ahead of both.
  ~GameplayAdsTest() override { world.reset(); }  // before the ad services' state is reset
  /// The ad services, then a challenge level past its briefing.
  void Play(const std::string& overlay) {
    // A failed assertion here returns from Play alone, not from the test that called it. The
    // manager is fetched again after each call, because a test may play several scenes and an
    // earlier pointer would belong to the old world.
    ASSERT_TRUE(test::AdScenes::PlayLevelOne(world, overlay));
    gm = MyGameManager::Instance.get();
  }

  static void ResetAds() { test::AdScenes::Reset(); }
  static std::string OnScreen() { return test::AdScenes::OnScreen(); }
  // Adding 0.5 rounds to the nearest frame, since a product such as 2.6 * 60 may land just under a
  // whole number and lose a frame when cut off.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60.f + 0.5f)); }
  // The level cleared (its enemies destroyed), so that the complete panel comes up.
  void ClearTheLevel() {
    // Ten hits of 25 deal 250 to each enemy. The wait of 2.6 seconds, 156 frames, then gives the
    // complete panel time to come up.
    for (const char* tag : {"RoboEnemy", "FlyEnemy"})
      for (GameObject* e : world->FindGameObjectsWithTag(tag))
        for (int i = 0; i < 10; ++i) SendMessage(e, "ApplyDamage", DamagePackage{25, {}});
    RunSeconds(2.6f);
  }

  test::AdScenes ads_;
};

TEST_F(GameplayAdsTest, PausingShowsTheVideoNetworksAdOverAStillGameAndTheNativeCard) {
  Play("ads-always.json");
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(3);
  EXPECT_EQ(OnScreen(), "Video ads video") << "the pause place asks the video network first";
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(AudioListener::pause());

  // The ad ends although timeScale is 0, so its running time does not hang on the game's clock.
  // The pause has two holders, the ad and the panel, and time must stay at 0 until the panel lets
  // go as well.
  RunSeconds(4.2f);  // the ad runs out; the game is still paused underneath
  EXPECT_EQ(OnScreen(), "");
  EXPECT_EQ(Time::timeScale(), 0.f) << "the pause panel keeps the game paused";
  GameObject* card = world->Find("GameCanvas/PausePanel/NativeAd/NativeAdPanel");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_EQ(world->Find("GameCanvas/PausePanel/NativeAd/NativeAdPanel/Headline")->GetComponent<sf::Text>()->text,
            "Road Rush #1");
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/NativeAd/NativeAdPanel/CallToAction"));
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{"https://ads.example.com/road-rush"});

  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnResume"));
  Run(1);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(AudioListener::pause());
}

// Tells an ad that was shown from a walk that found nothing and from one that never began. With no
// fill, all four entries are tried and the next entry is 4. Offline it stays at 0, as it also does
// after a successful show.
TEST_F(GameplayAdsTest, TheCompletePanelWalksThePrioritiesOnce) {
  struct Case {
    const char* overlay;
    std::string shown;
    int nextEntry;
  } cases[] = {
      {"ads-always.json", "AdMob interstitial", 0},
      {"ads-never.json", "", 4},
      {"offline.json", "", 0},  // no reachability: nothing is tried
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlay);
    // The ad state, the stored AdsShow count and the reachability override outlive a scene, so
    // they are set anew before Play. Otherwise the second case would start with the count of the
    // first.
    ResetAds();
    PreferencesStore::Shared().DeleteKey("AdsShow");
    Reachability::SetTestOverride(std::string(c.overlay) == "offline.json" ? -1 : 1);
    Play(c.overlay);
    ClearTheLevel();
    ASSERT_TRUE(gm->LevelComplete->activeInHierarchy());
    Run(3);
    EXPECT_EQ(OnScreen(), c.shown);
    auto* caller = gm->LevelComplete->GetComponent<Adscaller_VNX>();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->nextPriorityEntry(), c.nextEntry);
    // The counters record that the place was asked, not that an ad appeared: ads-never.json shows
    // nothing and still counts 1.
    const bool asked = std::string(c.overlay) != "offline.json";
    EXPECT_EQ(PreferencesStore::Shared().GetInt("AdsShow", 0), asked ? 1 : 0);
    EXPECT_EQ(AdsIds_VNX::adsCount, asked ? 1 : 0);
    AdOverlay::Clear();
  }
}

// Entry value 2 asks the video network and 3 asks AppLovin. Four times 2 gives four refusals and
// ends at entry 4. The value 9 stops the walk with nothing tried. With 2 and then 3, one refusal
// is followed by an AppLovin ad, and the next entry is back at 0.
TEST_F(GameplayAdsTest, RemotePrioritiesSteerTheEndOfLevelWalk) {
  // Everything fills but the video network's interstitials.
  const std::string overlay = dir_ + "/overlay.json";
  std::ofstream(overlay) << R"({"pingTarget": "127.0.0.1", "ads": {
    "admob": {"behaviour": {"interstitial": {"fill": "always", "loadDelay": 0.1}}},
    "applovin": {"behaviour": {"interstitial": {"fill": "always", "loadDelay": 0.1}}},
    "videonet": {"behaviour": {"video": {"fill": "never"}}}}})";
  struct Case {
    const char* remote;
    std::string shown;
    int videoTries, nextEntry;
  } cases[] = {
      {R"({"AdPriority0": 2, "AdPriority1": 2, "AdPriority2": 2, "AdPriority3": 2})", "", 4, 4},
      {R"({"AdPriority0": 9})", "", 0, 0},
      {R"({"AdPriority0": 2, "AdPriority1": 3})", "AppLovin interstitial", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    ResetAds();
    // The settings of the previous case are dropped and the new file is started before Play, so
    // that the scene runs with this case's priorities.
    RemoteSettings::Reset();
    const std::string remote = dir_ + "/remote.json";
    std::ofstream(remote) << c.remote;
    RemoteSettings::Start(remote);
    Play(overlay);
    // Cleared after the scene is up, so that the refusals counted below come from the end of the
    // level and not from loading.
    Debug::ClearRecord();
    ClearTheLevel();
    Run(3);
    EXPECT_EQ(OnScreen(), c.shown);
    EXPECT_EQ(Debug::Count("Adscaller_VNX: the video network has no interstitial ready"), c.videoTries);
    EXPECT_EQ(gm->LevelComplete->GetComponent<Adscaller_VNX>()->nextPriorityEntry(), c.nextEntry);
    AdOverlay::Clear();
  }
}

TEST_F(GameplayAdsTest, TheBannerShowsWhereTheRemoteSwitchAllowsAndGoesWithTheMainMenu) {
  // The order matters: the allowed case runs last, so its scene with a visible banner is still
  // there for the pause and menu steps after the loop.
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    ResetAds();
    RemoteSettings::Reset();
    const std::string remote = dir_ + "/remote.json";
    std::ofstream(remote) << (allowed ? R"({"BannerView": true})" : R"({"BannerView": false})");
    RemoteSettings::Start(remote);
    Play("ads-always.json");
    EXPECT_EQ(AdMobBannerView::Visible().size(), allowed ? 1u : 0u);
  }
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(2);
  // Pausing brings up an ad of its own, which is taken off the screen before the menu button is
  // pressed.
  AdOverlay::Clear();
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnMenu"));
  Run(2);
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
}

}  // namespace
}  // namespace sf
