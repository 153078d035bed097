#pragma once
// A test world for the game's ad code: fresh simulated networks, a scratch data folder with its
// own preferences store, the device reported online, empty remote settings, and the class-wide
// ad state back to its start values.
#include "ads/AdMob_VNX.h"
#include "ads/AdsIds_VNX.h"
#include "ads/CheckInternetPing_Brasswick.h"
#include "ads/Data.h"
#include "ads/Lovin_VNX.h"
#include "ads/Native_AdsController.h"
#include "ads/RewardedAdsController.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/services/AdSdkTestSupport.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/RemoteSettings.h"
#include "platform/store/ScratchDir.h"
#include "profile/Preferences.h"
#include "support/AdScenes.h"

namespace sf::test {

class AdsTest : public AdSdkTest {
protected:
  AdsTest() {
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir.File("data"));
    PreferencesStore::OpenShared(dir.File("prefs.db"));
    Preferences::DropInstanceForTests();
    Reachability::SetTestOverride(1);
    RemoteSettings::Reset();
    ResetClassWide();
  }
  ~AdsTest() override {
    ResetClassWide();
    RemoteSettings::Reset();
    Reachability::SetTestOverride(0);
    Reachability::SetForcedOffline(false);
    Ping::SetFakePeer({});
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    DataFolders::Init(oldData_);
  }
  static void ResetClassWide() {
    AdMob_VNX::ResetForTests();
    AdMob_VNX::bannerID = AdMob_VNX::interstitialID = AdMob_VNX::appId = AdMob_VNX::rewardedAdID = "";
    AdMob_VNX::bannerSize = BannerSize::Banner;
    AdMob_VNX::bannerPosition = BannerPosition::Bottom;
    AdsIds_VNX::AdPriority0 = 0;
    AdsIds_VNX::AdPriority1 = 1;
    AdsIds_VNX::AdPriority2 = 2;
    AdsIds_VNX::AdPriority3 = 3;
    AdsIds_VNX::AdPriority4 = 4;
    AdsIds_VNX::CB_Promotion = AdsIds_VNX::BannerView = AdsIds_VNX::AdsOn = false;
    AdsIds_VNX::adsCount = 0;
    Lovin_VNX::sdkKey.clear();
    Native_AdsController::nativeAdsID.clear();
    Data::value = 0;
    Data::ClearRewardHandlers();
  }
  /// Counts the payouts of reward code `code`, noting whether each ran on the main thread.
  void CountRewards(int code) {
    Data::SetRewardHandler(code, [this] {
      ++paid;
      paidOffMain += MainThreadQueue::IsMainThread() ? 0 : 1;
    });
  }

  /// Deployment settings with the ids every test uses and the given "behaviour" of each network.
  static std::string Deployment(const std::string& admobBehaviour, const std::string& applovinBehaviour = "{}",
                                const std::string& videoBehaviour = "{}") {
    return R"({"pingTarget": "192.0.2.1", "ads": {
      "admob": {"ids": {"app": "app-1", "banner": "unit-banner", "interstitial": "unit-inter",
                        "rewarded": "unit-rewarded", "native": "unit-native", "testDevice": "123456789012345"},
                "behaviour": )" + admobBehaviour + R"(},
      "applovin": {"sdkKey": "key-for-tests", "behaviour": )" + applovinBehaviour + R"(},
      "videonet": {"ids": {"game": "game-1"}, "behaviour": )" + videoBehaviour + "}}}";
  }

  /// The ad services of the first scene (AdScenes::MakeServices) with the deployment made from
  /// the three networks' behaviours; runs their Start.
  GameObject* StartAdServices(const std::string& admobBehaviour, const std::string& applovinBehaviour = "{}",
                              const std::string& videoBehaviour = "{}") {
    UseSettings(Deployment(admobBehaviour, applovinBehaviour, videoBehaviour));
    GameObject* o = AdScenes::MakeServices(*world);
    Run(1);
    return o;
  }

  ScratchDir dir;
  int paid = 0;
  int paidOffMain = 0;

private:
  std::string oldData_;
};

}  // namespace sf::test
