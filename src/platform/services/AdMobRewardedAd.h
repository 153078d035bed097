#pragma once
// A simulated AdMob rewarded video: loaded once, shown once, and paying AdMobNetwork's reward
// when it is watched to its end.
//
// How a shown ad ends is the "rewarded" behaviour's rewardedOutcome:
//   finished - the ad runs its showSeconds: OnUserEarnedReward, then OnAdClosed;
//   skipped  - the ad runs its showSeconds and closes without a reward: OnAdClosed only;
//   failed   - the ad cannot be shown: OnAdFailedToShow, nothing on screen.
// A player who closes (skips) the ad early gets OnAdClosed only. Show() before the ad has loaded
// reports OnAdFailedToShow.
//
// Reports come from the SDK's step on the thread the "rewarded" behaviour names. Main thread
// only.
#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

class AdMobRewardedAd : public std::enable_shared_from_this<AdMobRewardedAd> {
  struct Key {};

public:
  static std::shared_ptr<AdMobRewardedAd> Create(std::string adUnitId);
  AdMobRewardedAd(Key, std::string adUnitId);

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const std::string&> OnAdFailedToShow;
  AdEvent<const AdMobReward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;

  /// Starts loading (again). Ignored, with a warning, while showing or after Destroy().
  void LoadAd(const AdMobAdRequest& request);
  bool IsLoaded() const { return state_ == AdMobAdState::Loaded; }
  void Show();
  /// Releases the ad: no report of it comes any more.
  void Destroy();

  AdMobAdState state() const { return state_; }
  const std::string& adUnitId() const { return adUnitId_; }

private:
  void Report(std::function<void(AdMobRewardedAd&)> raise);

  std::string adUnitId_;
  AdMobAdState state_ = AdMobAdState::Created;
  bool destroyed_ = false;
  unsigned loadNumber_ = 0;
};

}  // namespace sf
