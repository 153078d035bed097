#pragma once
// The one entry the screens call to play a rewarded video: it picks the first network that has a
// video ready (AdMob's loaded rewarded video, then the video network's "rewardedVideo" placement,
// then AppLovin's rewarded interstitial) and otherwise tells the player by a toast that none is
// there. The reward itself never comes back through here: each network's "reward earned" report
// calls Data::RewardedAdWatched, which pays the code the screen stored in Data::value just before.
//
// One instance sits on an object of the first scene and survives scene loads; the screens call
// the first one made through `Instance`. Main thread only.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/VideoAdNetwork.h"

class RewardedAdsController : public sf::BehaviourOf<RewardedAdsController> {
public:
  /// The first instance made; reads as none once its object is gone.
  static inline sf::Ref<RewardedAdsController> Instance;

  /// Toasts the player sees.
  static constexpr const char* kNoVideoToast = "Video ad not available at this time";
  static constexpr const char* kFailedToast = "The ad failed to load";
  static constexpr const char* kSkippedToast = "try again to get reward";
  static constexpr const char* kRewardToast = "Reward hase added";

  /// Keeps the object across scene loads and publishes the first instance.
  void Awake() override;
  void OnDestroy() override;

  /// Shows a rewarded video from the first network that has one ready; a toast when none has.
  void ShowRewardedAd();
  /// Asks AdMob alone for its rewarded video (for a button; no screen calls it).
  void ShowRewarded();
  /// The video network's answer to a show of "rewardedVideo".
  void HandleShowResult(sf::VideoAdShowResult result);

  /// Named operations, for buttons: "ShowRewardedAd", "ShowRewarded".
  static void RegisterMethods(sf::Methods<RewardedAdsController>& m);
};
