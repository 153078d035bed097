/*
 * Puts a loaded full-screen ad on the overlay and turns the overlay's end and click callbacks into
 * queued events; loading and the common teardown come from the base class.
 */
#include "platform/services/AdMobInterstitialAd.h"

#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"

namespace sf {

std::shared_ptr<AdMobInterstitialAd> AdMobInterstitialAd::Create(std::string adUnitId) {
  return std::make_shared<AdMobInterstitialAd>(Key{}, std::move(adUnitId));
}

AdMobInterstitialAd::AdMobInterstitialAd(Key, std::string adUnitId) : AdMobFullScreenAd(std::move(adUnitId)) {}

void AdMobInterstitialAd::Show() {
  if (!AdMobNetwork::Sim().OnMainThread("InterstitialAd.Show")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (state_ != AdMobAdState::Loaded) {
    sim.Warn(std::string("Show on an interstitial that is ") + ToString(state_) + " does nothing; wait until it has loaded.");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kKind);
  auto self = shared_from_this();
  AdOverlayState st{sim.displayName(), kKind, false, b.showSeconds, b.showSeconds};
  AdOverlay::Handlers h;
  // The overlay holds the ad while it is up, whoever else lets go of it.
  h.onEnd = [self](bool) {
    // Destroy() during the show has already set Destroyed, and this test keeps Shown from
    // overwriting it.
    if (self->state_ == AdMobAdState::Showing) self->state_ = AdMobAdState::Shown;
    self->Report([](AdMobInterstitialAd& ad) { ad.OnAdClosed.Raise(); });
  };
  h.onClick = [self] { self->Report([](AdMobInterstitialAd& ad) { ad.OnAdLeavingApplication.Raise(); }); };
  // The state changes only after Begin() accepts the ad, so a refusal leaves it Loaded and Show()
  // can be tried again without another load.
  if (!AdOverlay::Begin(st, std::move(h))) {
    sim.Warn("another ad is on screen; the interstitial stays loaded for later.");
    return;
  }
  state_ = AdMobAdState::Showing;
  sim.Log("interstitial " + adUnitId_ + " shown");
  Report([](AdMobInterstitialAd& ad) { ad.OnAdOpening.Raise(); });
}

void AdMobInterstitialAd::Destroy() {
  // The base class clears only the events it declares. A refused or repeated destroy returns false
  // and touches nothing here.
  if (BeginDestroy()) OnAdLeavingApplication.Clear();
}

}  // namespace sf
