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

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

class AdMobInterstitialAd : public std::enable_shared_from_this<AdMobInterstitialAd> {
  struct Key {};

public:
  static std::shared_ptr<AdMobInterstitialAd> Create(std::string adUnitId);
  AdMobInterstitialAd(Key, std::string adUnitId);

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  ///< the SDK's message says why
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;               ///< the player tapped the ad

  /// Starts loading (again). Ignored, with a warning, while showing or after Destroy().
  void LoadAd(const AdMobAdRequest& request);
  /// True once loaded and not yet shown.
  bool IsLoaded() const { return state_ == AdMobAdState::Loaded; }
  /// Puts the loaded ad on screen. Not loaded, or another ad on screen: a warning, nothing shown.
  void Show();
  /// Releases the ad: no report of it comes any more, and it cannot be loaded or shown again.
  void Destroy();

  AdMobAdState state() const { return state_; }
  const std::string& adUnitId() const { return adUnitId_; }

private:
  void Report(std::function<void(AdMobInterstitialAd&)> raise);

  std::string adUnitId_;
  AdMobAdState state_ = AdMobAdState::Created;
  bool destroyed_ = false;
  unsigned loadNumber_ = 0;  // a load that was superseded reports nothing
};

}  // namespace sf
