#pragma once
// The simulated AdMob SDK, the network of banners, interstitials, rewarded videos and native ads:
// start-up and what its ad objects share. The ad objects are AdMobBannerView,
// AdMobInterstitialAd, AdMobRewardedAd and AdMobAdLoader (native ads).
//
// Settings: deployment "ads" -> "admob": "ids" (app, banner, interstitial, rewarded, native,
// testDevice) and "behaviour" per kind "banner", "interstitial", "rewarded", "native" (see
// SimulatedAdNetwork for what each value does).
//
// A load fails, with a message saying why, when the SDK was not initialised, when no ad unit
// identifier is given, when the identifier is not the one the deployment settings give for that
// kind, or when the configured fill says no. Main thread only, except where a class says more.
#include <string>

#include "platform/services/AdMobTypes.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace sf {

class AdMobNetwork {
public:
  /// Whether the app is paused while an ad covers it on iOS (kept and logged; the desktop has no
  /// such pause).
  static void SetiOSAppPauseOnBackground(bool pause);
  static bool iOSAppPauseOnBackground();

  /// Starts the SDK for the application `appId`. An empty identifier, or one other than the
  /// deployment's "app" identifier, is logged as an error and leaves the SDK off, so every load
  /// fails. Seeds the fill generator from Random::seed().
  static void Initialize(const std::string& appId);
  static bool IsInitialized();

  /// Pixels per density-independent pixel of this device (DeviceDisplay::scale()).
  static float GetDeviceScale();

  /// What every rewarded ad of this network pays: 10 "coins".
  static AdMobReward RewardForAds();

  /// Loads asked for since the last Reset(), by kind ("banner", "interstitial", "rewarded",
  /// "native").
  static int LoadsRequested(const std::string& kind);

  /// Back to a fresh, uninitialised SDK with no timers and no ad on screen (tests).
  static void Reset();

  // --- for the ad objects of this SDK ---
  static SimulatedAdNetwork& Sim();
  /// Counts a load of `kind` and says why it cannot fill, or "" when it may (then the configured
  /// fill decides).
  static std::string CheckLoad(const std::string& kind, const std::string& adUnitId);
};

}  // namespace sf
