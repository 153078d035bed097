// The ad places of the gameplay scene, played through its buttons with the deployment overlays
// that ship in data/: the pause panel's interstitial and native ad card, the end panels'
// interstitial, the game standing still under an ad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/Adscaller_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "ads/Native_AdsController.h"
#include "ads/RewardedAdsController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/kits/DamagePackage.h"
#include "platform/net/OpenAddress.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/Toasts.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/RemoteSettings.h"
#include "platform/ui/Text.h"
#include "support/GameSceneTest.h"

namespace sf {
namespace {

class GameplayAdsTest : public test::GameSceneTest {
protected:
  GameplayAdsTest() {
    MainThreadQueue::Clear();
    ResetAds();
    Reachability::SetTestOverride(1);
    Ping::SetFakePeer([](const std::string&) { return std::optional<int>(15); });
    ::setenv("SHIFTFORM_OPENER", "/bin/true", 1);
    OpenAddress::ClearOpened();
  }
  ~GameplayAdsTest() override {
    world.reset();
    ResetAds();
    OpenAddress::WaitForOpeners(2000);
    ::unsetenv("SHIFTFORM_OPENER");
    Ping::SetFakePeer({});
    Reachability::SetTestOverride(0);
    RemoteSettings::Reset();
    DeploymentSettings::SetCurrent({});
    MainThreadQueue::Clear();
  }
  static void ResetAds() {
    AdMobNetwork::Reset();
    AppLovinSdk::Reset();
    VideoAdNetwork::Reset();
    AdOverlay::Clear();
    Toasts::Clear();
    AdMob_VNX::ResetForTests();
    AdsIds_VNX::adsCount = 0;
    Data::value = 0;
    Data::ClearRewardHandlers();
  }
  /// The shipped deployment with the overlay data/<overlay> laid over it, the ad services of the
  /// first scene, then a challenge level past its briefing.
  void Play(const std::string& overlay) {
    DeploymentSettings::Load(SHIFTFORM_SOURCE_DIR "/data/" + overlay);
    world.reset();
    Time::Reset();
    Input::Reset();
    Debug::ClearRecord();
    world = std::make_unique<World>();
    {
      World::BuildScope scope(*world);
      GameObject* o = world->Create("AdServices");
      o->AddComponent<AdsIds_VNX>();
      o->AddComponent<AdMob_VNX>();
      o->AddComponent<Lovin_VNX>();
      o->AddComponent<Data>();
      o->AddComponent<RewardedAdsController>();
      o->AddComponent<CheckInternetPing_Brasswick>();
    }
    Run(1);  // the services start and keep themselves across loads
    Preferences* p = Preferences::Instance();
    p->SetGameMode(2);
    p->SetLevel(1);
    p->SetItemselected(1);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    Run(2);
    gm = MyGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
    Run(30);  // every first ad has loaded
  }
  void RunSeconds(float s) { Run(static_cast<int>(s * 60.f + 0.5f)); }
  std::string OnScreen() const {
    auto s = AdOverlay::Current();
    return s ? s->network + " " + s->kind : "";
  }
  // The level cleared (its enemies destroyed), so that the complete panel comes up.
  void ClearTheLevel() {
    for (const char* tag : {"RoboEnemy", "FlyEnemy"})
      for (GameObject* e : world->FindGameObjectsWithTag(tag))
        for (int i = 0; i < 10; ++i) SendMessage(e, "ApplyDamage", DamagePackage{25, {}});
    RunSeconds(2.6f);
  }
};

TEST_F(GameplayAdsTest, PausingShowsTheVideoNetworksAdOverAStillGameAndTheNativeCard) {
  Play("ads-always.json");
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(3);
  EXPECT_EQ(OnScreen(), "Video ads video") << "the pause place asks the video network first";
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(AudioListener::pause());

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
    const bool asked = std::string(c.overlay) != "offline.json";
    EXPECT_EQ(PreferencesStore::Shared().GetInt("AdsShow", 0), asked ? 1 : 0);
    EXPECT_EQ(AdsIds_VNX::adsCount, asked ? 1 : 0);
    AdOverlay::Clear();
  }
}

TEST_F(GameplayAdsTest, TheBannerShowsWhereTheRemoteSwitchAllowsAndGoesWithTheMainMenu) {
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
  AdOverlay::Clear();
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnMenu"));
  Run(2);
  EXPECT_TRUE(AdMobBannerView::Visible().empty());
}

}  // namespace
}  // namespace sf
