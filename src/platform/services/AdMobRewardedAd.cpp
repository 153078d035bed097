#include "platform/services/AdMobRewardedAd.h"

#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"

namespace sf {

namespace {
constexpr const char* kKind = "rewarded";
}

std::shared_ptr<AdMobRewardedAd> AdMobRewardedAd::Create(std::string adUnitId) {
  return std::make_shared<AdMobRewardedAd>(Key{}, std::move(adUnitId));
}

AdMobRewardedAd::AdMobRewardedAd(Key, std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

void AdMobRewardedAd::Report(std::function<void(AdMobRewardedAd&)> raise) {
  // The report keeps the ad alive until it is delivered: a shown ad still pays and closes after
  // the game has let go of it.
  AdMobNetwork::Sim().After(0, [self = shared_from_this(), raise = std::move(raise)] {
    if (self->destroyed_) return;
    AdMobNetwork::Sim().Deliver(AdMobNetwork::Sim().Behaviour(kKind), [&] { raise(*self); });
  });
}

void AdMobRewardedAd::LoadAd(const AdMobAdRequest&) {
  if (!AdMobNetwork::Sim().OnMainThread("RewardedAd.LoadAd")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (destroyed_) {
    sim.Warn("LoadAd on a destroyed rewarded ad is ignored; create a new one.");
    return;
  }
  if (state_ == AdMobAdState::Showing) {
    sim.Warn("LoadAd on a rewarded ad that is on screen is ignored.");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kKind);
  std::string failure = AdMobNetwork::CheckLoad(kKind, adUnitId_);
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  state_ = AdMobAdState::Loading;
  const unsigned number = ++loadNumber_;
  sim.Log("rewarded ad " + adUnitId_ + " loading");
  std::weak_ptr<AdMobRewardedAd> weak = weak_from_this();
  sim.After(b.loadDelaySeconds, [weak, number, failure, b] {
    auto self = weak.lock();
    if (!self || self->destroyed_ || self->loadNumber_ != number || self->state_ != AdMobAdState::Loading) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (failure.empty()) {
      self->state_ = AdMobAdState::Loaded;
      sim.Log("rewarded ad " + self->adUnitId_ + " loaded");
      sim.Deliver(b, [&] { self->OnAdLoaded.Raise(); });
    } else {
      self->state_ = AdMobAdState::Failed;
      sim.Log("rewarded ad " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
    }
  });
}

void AdMobRewardedAd::Show() {
  if (!AdMobNetwork::Sim().OnMainThread("RewardedAd.Show")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (state_ != AdMobAdState::Loaded) {
    const std::string why = std::string("The rewarded ad is ") + ToString(state_) + ", not loaded.";
    sim.Warn("Show failed: " + why);
    Report([why](AdMobRewardedAd& ad) { ad.OnAdFailedToShow.Raise(why); });
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kKind);
  if (b.rewardedOutcome == AdOutcome::Failed) {
    state_ = AdMobAdState::Shown;  // used up: a failed show does not leave a playable ad behind
    sim.Log("rewarded ad " + adUnitId_ + " failed to show (configured outcome)");
    Report([](AdMobRewardedAd& ad) { ad.OnAdFailedToShow.Raise("The ad could not be shown."); });
    return;
  }
  auto self = shared_from_this();
  AdOverlayState st{sim.displayName(), kKind, true, b.showSeconds, b.showSeconds};
  AdOverlay::Handlers h;
  const bool pays = b.rewardedOutcome == AdOutcome::Finished;
  h.onEnd = [self, pays](bool ranToEnd) {
    if (self->state_ == AdMobAdState::Showing) self->state_ = AdMobAdState::Shown;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (ranToEnd && pays) {
      sim.Log("rewarded ad " + self->adUnitId_ + " watched to its end; reward earned");
      const AdMobReward reward = AdMobNetwork::RewardForAds();
      self->Report([reward](AdMobRewardedAd& ad) { ad.OnUserEarnedReward.Raise(reward); });
    } else {
      sim.Log("rewarded ad " + self->adUnitId_ + (ranToEnd ? " skipped by the player (configured outcome)"
                                                           : " closed early by the player") + "; no reward");
    }
    self->Report([](AdMobRewardedAd& ad) { ad.OnAdClosed.Raise(); });
  };
  if (!AdOverlay::Begin(st, std::move(h))) {
    sim.Warn("another ad is on screen; the rewarded ad cannot be shown now.");
    Report([](AdMobRewardedAd& ad) { ad.OnAdFailedToShow.Raise("Another ad is on screen."); });
    return;
  }
  state_ = AdMobAdState::Showing;
  sim.Log("rewarded ad " + adUnitId_ + " shown");
  Report([](AdMobRewardedAd& ad) { ad.OnAdOpening.Raise(); });
}

void AdMobRewardedAd::Destroy() {
  if (!AdMobNetwork::Sim().OnMainThread("RewardedAd.Destroy")) return;
  if (destroyed_) return;
  destroyed_ = true;
  state_ = AdMobAdState::Destroyed;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdFailedToShow.Clear();
  OnUserEarnedReward.Clear();
  OnAdClosed.Clear();
  AdMobNetwork::Sim().Log("rewarded ad " + adUnitId_ + " destroyed");
}

}  // namespace sf
