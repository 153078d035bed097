/*
 * Shows a loaded rewarded ad on the overlay and decides, when it ends, whether the player is paid.
 * The configured outcome is read at show time, and a failing one never reaches the overlay.
 * Results reach the game as queued events, while loading and the common teardown come from the
 * base class.
 */
#include "platform/services/AdMobRewardedAd.h"

#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"

namespace sf {

std::shared_ptr<AdMobRewardedAd> AdMobRewardedAd::Create(std::string adUnitId) {
  return std::make_shared<AdMobRewardedAd>(Key{}, std::move(adUnitId));
}

AdMobRewardedAd::AdMobRewardedAd(Key, std::string adUnitId) : AdMobFullScreenAd(std::move(adUnitId)) {}

void AdMobRewardedAd::Show() {
  if (!AdMobNetwork::Sim().OnMainThread("RewardedAd.Show")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (state_ != AdMobAdState::Loaded) {
    const std::string why = std::string("The rewarded ad is ") + ToString(state_) + ", not loaded.";
    sim.Warn("Show failed: " + why);
    // A refused show is reported as an event as well as logged, and the state is left alone, so a
    // load in progress can still finish. On a destroyed ad the queued step drops the event.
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
  // Fixed when the ad is shown, so a settings change during the show does not alter the payout.
  const bool pays = b.rewardedOutcome == AdOutcome::Finished;
  h.onEnd = [self, pays](bool ranToEnd) {
    if (self->state_ == AdMobAdState::Showing) self->state_ = AdMobAdState::Shown;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    // Both conditions are needed: an ad set to finish but closed early pays nothing, and one set
    // to be skipped pays nothing even after its full time.
    if (ranToEnd && pays) {
      sim.Log("rewarded ad " + self->adUnitId_ + " watched to its end; reward earned");
      const AdMobReward reward = AdMobNetwork::RewardForAds();
      self->Report([reward](AdMobRewardedAd& ad) { ad.OnUserEarnedReward.Raise(reward); });
    } else {
      sim.Log("rewarded ad " + self->adUnitId_ + (ranToEnd ? " skipped by the player (configured outcome)"
                                                           : " closed early by the player") + "; no reward");
    }
    // Queued after the reward, so a paying ad asks for the reward event first and the closing
    // event second.
    self->Report([](AdMobRewardedAd& ad) { ad.OnAdClosed.Raise(); });
  };
  if (!AdOverlay::Begin(st, std::move(h))) {
    sim.Warn("another ad is on screen; the rewarded ad cannot be shown now.");
    // The state is still Loaded here, so the same ad can be shown once the overlay is free.
    Report([](AdMobRewardedAd& ad) { ad.OnAdFailedToShow.Raise("Another ad is on screen."); });
    return;
  }
  state_ = AdMobAdState::Showing;
  sim.Log("rewarded ad " + adUnitId_ + " shown");
  Report([](AdMobRewardedAd& ad) { ad.OnAdOpening.Raise(); });
}

void AdMobRewardedAd::Destroy() {
  if (!BeginDestroy()) return;
  OnAdFailedToShow.Clear();
  OnUserEarnedReward.Clear();
}

}  // namespace sf
