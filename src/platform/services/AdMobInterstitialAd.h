#pragma once
// A simulated AdMob interstitial: one full-screen ad, loaded once and shown once.
//
//   auto ad = AdMobInterstitialAd::Create(unitId);
//   ad->OnAdLoaded.Add([] { ... });
//   ad->LoadAd(request);        // loaded or failed after the configured load delay
//   if (ad->IsLoaded()) ad->Show();   // opening now, closed when the overlay goes
//
// Reports come from the SDK's step on the thread the "interstitial" behaviour names (see
// SimulatedAdNetwork). Destroy() stops every report of this object at once; an ad that is on
// screen at that moment stays up until it ends, but says nothing more. Main thread only.
#include <memory>
#include <string>

#include "platform/services/AdMobFullScreenAd.h"

namespace sf {

class AdMobInterstitialAd : public AdMobFullScreenAd<AdMobInterstitialAd> {
  struct Key {};

public:
  static constexpr const char* kKind = "interstitial";
  static constexpr const char* kNoun = "interstitial";
  static constexpr const char* kArticle = "an";
  static constexpr const char* kApi = "InterstitialAd";

  static std::shared_ptr<AdMobInterstitialAd> Create(std::string adUnitId);
  AdMobInterstitialAd(Key, std::string adUnitId);

  AdEvent<> OnAdLeavingApplication;  ///< the player tapped the ad

  /// Puts the loaded ad on screen. Not loaded, or another ad on screen: a warning, nothing shown.
  void Show();
  /// Releases the ad: no report of it comes any more, and it cannot be loaded or shown again.
  void Destroy();
};

}  // namespace sf
