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

#include "platform/services/AdMobFullScreenAd.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

class AdMobRewardedAd : public AdMobFullScreenAd<AdMobRewardedAd> {
  struct Key {};

public:
  static constexpr const char* kKind = "rewarded";
  static constexpr const char* kNoun = "rewarded ad";
  static constexpr const char* kArticle = "a";
  static constexpr const char* kApi = "RewardedAd";

  static std::shared_ptr<AdMobRewardedAd> Create(std::string adUnitId);
  AdMobRewardedAd(Key, std::string adUnitId);

  AdEvent<const std::string&> OnAdFailedToShow;
  AdEvent<const AdMobReward&> OnUserEarnedReward;

  void Show();
  /// Releases the ad: no report of it comes any more.
  void Destroy();
};

}  // namespace sf
