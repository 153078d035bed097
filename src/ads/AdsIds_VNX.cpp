/*
 * Gathers the ad configuration in Awake and hands it to the ad classes. Empty identifiers are
 * filled from the deployment settings first, then priorities and switches come from the remote
 * settings or fixed defaults, and last the results are copied into static fields. The copying has
 * to happen before AdMob_VNX::Start, which reads the application identifier and banner choices.
 */
#include "ads/AdsIds_VNX.h"

#include "ads/AdMob_VNX.h"
#include "ads/Lovin_VNX.h"
#include "ads/Native_AdsController.h"
#include "platform/net/Reachability.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/RemoteSettings.h"

namespace {

void FillFrom(std::string& field, const std::string& deployed) {
  // A value already set on the component wins over the deployed one.
  if (field.empty()) field = deployed;
}

}  // namespace

void AdsIds_VNX::FillIdsFromDeployment() {
  const sf::DeploymentSettings& d = sf::DeploymentSettings::Current();
  const sf::AdNetworkSettings& admob = d.Network("admob");
  FillFrom(adAppId, admob.Id("app"));
  FillFrom(adMobBanner, admob.Id("banner"));
  FillFrom(adMobInterstitial, admob.Id("interstitial"));
  FillFrom(adMobRewarded, admob.Id("rewarded"));
  FillFrom(adMobNative, admob.Id("native"));
  FillFrom(applovinSdkKey, d.Network("applovin").sdkKey);
  FillFrom(videoNetAdsId, d.Network("videonet").Id("game"));
}

void AdsIds_VNX::Awake() {
  FillIdsFromDeployment();

  // Offline, the remote settings are not consulted at all. The fixed values equal the fallbacks
  // passed above, priorities 0 to 4 and switches off, so keep both lists in step.
  if (sf::Reachability::IsReachable()) {
    AdPriority0 = sf::RemoteSettings::GetInt("AdPriority0", 0);
    AdPriority1 = sf::RemoteSettings::GetInt("AdPriority1", 1);
    AdPriority2 = sf::RemoteSettings::GetInt("AdPriority2", 2);
    AdPriority3 = sf::RemoteSettings::GetInt("AdPriority3", 3);
    AdPriority4 = sf::RemoteSettings::GetInt("AdPriority4", 4);
    CB_Promotion = sf::RemoteSettings::GetBool("CB_promotion", false);
    BannerView = sf::RemoteSettings::GetBool("BannerView", false);
    AdsOn = sf::RemoteSettings::GetBool("AdsOn", false);
  } else {
    AdPriority0 = 0;
    AdPriority1 = 1;
    AdPriority2 = 2;
    AdPriority3 = 3;
    AdPriority4 = 4;
    CB_Promotion = false;
    BannerView = false;
    AdsOn = false;
  }

  AdMob_VNX::bannerPosition = bannerPosition;
  AdMob_VNX::bannerSize = bannerSize;
  AdMob_VNX::rewardedAdID = adMobRewarded;
  Native_AdsController::nativeAdsID = adMobNative;
  sf::VideoAdNetwork::Initialize(videoNetAdsId, false);
  AdMob_VNX::bannerID = adMobBanner;
  AdMob_VNX::interstitialID = adMobInterstitial;
  AdMob_VNX::appId = adAppId;
  Lovin_VNX::sdkKey = applovinSdkKey;
}
