#include "platform/services/AdMobInterstitialAd.h"

#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"

namespace sf {

namespace {
constexpr const char* kKind = "interstitial";
}

std::shared_ptr<AdMobInterstitialAd> AdMobInterstitialAd::Create(std::string adUnitId) {
  return std::make_shared<AdMobInterstitialAd>(Key{}, std::move(adUnitId));
}

AdMobInterstitialAd::AdMobInterstitialAd(Key, std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

// Raises a report in the SDK's next step, unless the object is destroyed by then.
void AdMobInterstitialAd::Report(std::function<void(AdMobInterstitialAd&)> raise) {
  // The report keeps the ad alive until it is delivered: a shown ad still pays and closes after
  // the game has let go of it.
  AdMobNetwork::Sim().After(0, [self = shared_from_this(), raise = std::move(raise)] {
    if (self->destroyed_) return;
    AdMobNetwork::Sim().Deliver(AdMobNetwork::Sim().Behaviour(kKind), [&] { raise(*self); });
  });
}

void AdMobInterstitialAd::LoadAd(const AdMobAdRequest&) {
  if (!AdMobNetwork::Sim().OnMainThread("InterstitialAd.LoadAd")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (destroyed_) {
    sim.Warn("LoadAd on a destroyed interstitial is ignored; create a new one.");
    return;
  }
  if (state_ == AdMobAdState::Showing) {
    sim.Warn("LoadAd on an interstitial that is on screen is ignored.");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kKind);
  std::string failure = AdMobNetwork::CheckLoad(kKind, adUnitId_);
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  state_ = AdMobAdState::Loading;
  const unsigned number = ++loadNumber_;
  sim.Log("interstitial " + adUnitId_ + " loading");
  std::weak_ptr<AdMobInterstitialAd> weak = weak_from_this();
  sim.After(b.loadDelaySeconds, [weak, number, failure, b] {
    auto self = weak.lock();
    if (!self || self->destroyed_ || self->loadNumber_ != number || self->state_ != AdMobAdState::Loading) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (failure.empty()) {
      self->state_ = AdMobAdState::Loaded;
      sim.Log("interstitial " + self->adUnitId_ + " loaded");
      sim.Deliver(b, [&] { self->OnAdLoaded.Raise(); });
    } else {
      self->state_ = AdMobAdState::Failed;
      sim.Log("interstitial " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
    }
  });
}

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
    if (self->state_ == AdMobAdState::Showing) self->state_ = AdMobAdState::Shown;
    self->Report([](AdMobInterstitialAd& ad) { ad.OnAdClosed.Raise(); });
  };
  h.onClick = [self] { self->Report([](AdMobInterstitialAd& ad) { ad.OnAdLeavingApplication.Raise(); }); };
  if (!AdOverlay::Begin(st, std::move(h))) {
    sim.Warn("another ad is on screen; the interstitial stays loaded for later.");
    return;
  }
  state_ = AdMobAdState::Showing;
  sim.Log("interstitial " + adUnitId_ + " shown");
  Report([](AdMobInterstitialAd& ad) { ad.OnAdOpening.Raise(); });
}

void AdMobInterstitialAd::Destroy() {
  if (!AdMobNetwork::Sim().OnMainThread("InterstitialAd.Destroy")) return;
  if (destroyed_) return;
  destroyed_ = true;
  state_ = AdMobAdState::Destroyed;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
  AdMobNetwork::Sim().Log("interstitial " + adUnitId_ + " destroyed");
}

}  // namespace sf
