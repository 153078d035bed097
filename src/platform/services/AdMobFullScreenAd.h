#pragma once
// What the simulated AdMob interstitial and rewarded ad share: loading with the configured fill
// and delay, reports raised in the SDK's next step (unless the ad was destroyed by then), and the
// state an ad goes through. `Derived` names its kind for the settings ("interstitial",
// "rewarded"), itself for log lines and its SDK class for the thread check. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

template <class Derived>
class AdMobFullScreenAd : public std::enable_shared_from_this<Derived> {
public:
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  ///< the SDK's message says why
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

  /// Starts loading (again). Ignored, with a warning, while showing or after Destroy().
  void LoadAd(const AdMobAdRequest& request);
  /// True once loaded and not yet shown.
  bool IsLoaded() const { return state_ == AdMobAdState::Loaded; }
  AdMobAdState state() const { return state_; }
  const std::string& adUnitId() const { return adUnitId_; }

protected:
  explicit AdMobFullScreenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  /// Raises a report in the SDK's next step, unless the ad is destroyed by then. The report
  /// keeps the ad alive until it is delivered: a shown ad still pays and closes after the game
  /// has let go of it.
  void Report(std::function<void(Derived&)> raise);
  /// The common part of Destroy(): false when called off the main thread or already destroyed.
  bool BeginDestroy();

  std::string adUnitId_;
  AdMobAdState state_ = AdMobAdState::Created;
  bool destroyed_ = false;
  unsigned loadNumber_ = 0;  // a load that was superseded reports nothing
};

template <class Derived>
void AdMobFullScreenAd<Derived>::Report(std::function<void(Derived&)> raise) {
  AdMobNetwork::Sim().After(0, [self = this->shared_from_this(), raise = std::move(raise)] {
    if (self->destroyed_) return;
    AdMobNetwork::Sim().Deliver(AdMobNetwork::Sim().Behaviour(Derived::kKind), [&] { raise(*self); });
  });
}

template <class Derived>
void AdMobFullScreenAd<Derived>::LoadAd(const AdMobAdRequest&) {
  const std::string noun = Derived::kNoun;
  if (!AdMobNetwork::Sim().OnMainThread((std::string(Derived::kApi) + ".LoadAd").c_str())) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (destroyed_) {
    sim.Warn("LoadAd on a destroyed " + noun + " is ignored; create a new one.");
    return;
  }
  if (state_ == AdMobAdState::Showing) {
    sim.Warn("LoadAd on " + std::string(Derived::kArticle) + " " + noun + " that is on screen is ignored.");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(Derived::kKind);
  std::string failure = AdMobNetwork::CheckLoad(Derived::kKind, adUnitId_);
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  state_ = AdMobAdState::Loading;
  const unsigned number = ++loadNumber_;
  sim.Log(noun + " " + adUnitId_ + " loading");
  std::weak_ptr<Derived> weak = this->weak_from_this();
  sim.After(b.loadDelaySeconds, [weak, number, failure, b, noun] {
    auto self = weak.lock();
    if (!self || self->destroyed_ || self->loadNumber_ != number || self->state_ != AdMobAdState::Loading) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (failure.empty()) {
      self->state_ = AdMobAdState::Loaded;
      sim.Log(noun + " " + self->adUnitId_ + " loaded");
      sim.Deliver(b, [&] { self->OnAdLoaded.Raise(); });
    } else {
      self->state_ = AdMobAdState::Failed;
      sim.Log(noun + " " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
    }
  });
}

template <class Derived>
bool AdMobFullScreenAd<Derived>::BeginDestroy() {
  if (!AdMobNetwork::Sim().OnMainThread((std::string(Derived::kApi) + ".Destroy").c_str())) return false;
  if (destroyed_) return false;
  destroyed_ = true;
  state_ = AdMobAdState::Destroyed;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  AdMobNetwork::Sim().Log(std::string(Derived::kNoun) + " " + adUnitId_ + " destroyed");
  return true;
}

}  // namespace sf
