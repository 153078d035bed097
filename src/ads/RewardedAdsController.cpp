/*
 * Starts a rewarded video on one of three networks, asked in a fixed order: AdMob, the video
 * network, then AppLovin. The first one that is ready ends the search, so a call starts at most
 * one video, and with none ready the player gets a toast. Only the video network answers into this
 * class: its result crosses the main thread queue to HandleShowResult, which pays for a finished
 * video through Data::RewardedAdWatched.
 */
#include "ads/RewardedAdsController.h"

#include "ads/AdMob_VNX.h"
#include "ads/Data.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/Toasts.h"

void RewardedAdsController::Awake() {
  sf::DontDestroyOnLoad(gameObject());
  // A second controller leaves Instance alone, yet its object is still kept across scene loads,
  // since that call comes before this test.
  if (!Instance) Instance = this;
}

void RewardedAdsController::OnDestroy() {
  // A duplicate that goes away must not clear the pointer to the first one.
  if (Instance.get() == this) Instance = nullptr;
}

void RewardedAdsController::ShowRewardedAd() {
  if (AdMob_VNX::rewardedAd && AdMob_VNX::rewardedAd->IsLoaded()) {
    AdMob_VNX::ShowRewardedAdmob();  // pays through the wrapper's reward report
    return;
  }
  if (sf::VideoAdNetwork::IsReady(sf::VideoAdNetwork::kRewardedPlacement)) {
    // The network may answer on its own thread: the answer crosses to the main thread by value,
    // and only reaches a controller that still exists.
    sf::Ref<RewardedAdsController> self(this);
    sf::VideoAdShowOptions options;
    options.resultCallback = [self](sf::VideoAdShowResult result) {
      sf::MainThreadQueue::Post([self, result] {
        if (auto* c = self.get()) c->HandleShowResult(result);
        else sf::Debug::LogWarning("RewardedAdsController: a video result arrived after the controller was gone; nothing is paid.");
      });
    };
    sf::VideoAdNetwork::Show(sf::VideoAdNetwork::kRewardedPlacement, std::move(options));
    return;
  }
  if (sf::AppLovinSdk::IsIncentInterstitialReady()) {
    sf::AppLovinSdk::ShowRewardedInterstitial();  // pays through the wrapper's reward event
    return;
  }
  sf::Toasts::Show(kNoVideoToast);
}

// Unlike ShowRewardedAd, this tests no readiness and shows no toast of its own.
void RewardedAdsController::ShowRewarded() { AdMob_VNX::ShowRewardedAdmob(); }

void RewardedAdsController::HandleShowResult(sf::VideoAdShowResult result) {
  switch (result) {
    case sf::VideoAdShowResult::Failed:
      sf::Toasts::Show(kFailedToast);
      sf::Debug::LogError("The ad failed to be shown.");
      break;
    case sf::VideoAdShowResult::Skipped:
      sf::Debug::Log("The ad was skipped before reaching the end.");
      sf::Toasts::Show(kSkippedToast);
      break;
    // The one result that pays; a skipped or failed video ends in a toast without reaching Data.
    case sf::VideoAdShowResult::Finished:
      sf::Debug::Log("The ad was successfully shown.");
      Data::RewardedAdWatched();
      sf::Toasts::Show(kRewardToast);
      break;
  }
}

void RewardedAdsController::RegisterMethods(sf::Methods<RewardedAdsController>& m) {
  m.Add("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd);
  m.Add("ShowRewarded", &RewardedAdsController::ShowRewarded);
}
