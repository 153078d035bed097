#pragma once
// The game's advertising configuration: the order in which the ad networks are tried, three
// remote switches, the count of ad occasions, and the identifiers handed to the network wrappers.
//
// One instance sits on an object of the first scene (so it is made before the wrappers start).
// When it is made it reads the priorities and switches from remote settings, or, when the device
// has no way to the internet, sets the fixed defaults without reading anything; then it hands the
// identifiers to the AdMob wrapper, the native ad panels, the video-ad network and the AppLovin
// wrapper.
//
// Identifiers come from the deployment settings ("ads" -> "admob" -> "ids", "applovin" ->
// "sdkKey", "videonet" -> "ids" -> "game"): a field the scene leaves empty takes the deployment's
// value; a field the scene sets is used as set. Nothing is built in.
#include <string>

#include "ads/BannerPosition.h"
#include "ads/BannerSize.h"
#include "platform/core/Behaviour.h"

class AdsIds_VNX : public sf::BehaviourOf<AdsIds_VNX> {
public:
  // --- set in the scene (empty identifiers are taken from the deployment settings) ---
  BannerPosition bannerPosition = BannerPosition::Bottom;  ///< where the AdMob banner is anchored
  BannerSize bannerSize = BannerSize::Banner;              ///< which AdMob banner size is requested
  std::string adAppId;            ///< AdMob application identifier
  std::string adMobBanner;        ///< AdMob banner ad unit
  std::string adMobInterstitial;  ///< AdMob interstitial ad unit
  std::string adMobRewarded;      ///< AdMob rewarded-video ad unit
  std::string adMobNative;        ///< AdMob native ad unit
  std::string applovinSdkKey;     ///< AppLovin SDK key (secret: never logged)
  std::string videoNetAdsId;      ///< the video-ad network's game identifier

  // --- class-wide, for the whole run ---
  /// Network numbers tried in order at a game-end ad: 0 and 1 AdMob, 2 the video-ad network,
  /// 3 AppLovin, anything else no network.
  static inline int AdPriority0 = 0;
  static inline int AdPriority1 = 1;
  static inline int AdPriority2 = 2;
  static inline int AdPriority3 = 3;
  static inline int AdPriority4 = 4;  ///< read with the others; no fifth try uses it
  static inline bool CB_Promotion = false;  ///< remote "CB_promotion", stored only
  static inline bool BannerView = false;    ///< remote "BannerView", stored only
  static inline bool AdsOn = false;         ///< remote "AdsOn", stored only
  /// Ad occasions met so far in this run (the ad callers count them; never reset).
  static inline int adsCount = 0;

  /// Reads the remote values (or sets the defaults) and hands the identifiers over.
  void Awake() override;

  /// Empty identifier fields take the deployment settings' values (Awake does this first).
  void FillIdsFromDeployment();
};
