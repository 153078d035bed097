#pragma once
// The game's side of the AdMob SDK: starts it, keeps one banner, one interstitial and one
// rewarded video, loads the next interstitial and rewarded video after each use, writes every
// SDK event to the debug log, and turns an earned reward into a call of Data::RewardedAdWatched.
//
// One instance sits on an object that survives scene loads and runs the start sequence;
// everything else is class-wide, so the ad callers and the gameplay scene call it without a
// reference. The identifiers and banner choices are set by AdsIds_VNX before Start.
//
// The SDK may report on another thread: every handler is passed to the main thread first, so
// nothing here (nor the payout) ever runs off it.
#include <memory>
#include <string>

#include "ads/BannerPosition.h"
#include "ads/BannerSize.h"
#include "platform/core/Behaviour.h"
#include "platform/services/AdMobTypes.h"

namespace sf {
class AdMobBannerView;
class AdMobInterstitialAd;
class AdMobRewardedAd;
}  // namespace sf

class AdMob_VNX : public sf::BehaviourOf<AdMob_VNX> {
public:
  // --- class-wide state ---
  static inline std::shared_ptr<sf::AdMobBannerView> bannerView;     ///< the current banner, or none
  static inline std::shared_ptr<sf::AdMobInterstitialAd> interstitial;  ///< the current interstitial
  static inline std::shared_ptr<sf::AdMobRewardedAd> rewardedAd;     ///< the current rewarded video
  static inline std::string bannerID;        ///< banner ad unit (from AdsIds_VNX)
  static inline std::string interstitialID;  ///< interstitial ad unit (from AdsIds_VNX)
  static inline std::string appId;           ///< application identifier (from AdsIds_VNX)
  static inline std::string rewardedAdID;    ///< rewarded-video ad unit (from AdsIds_VNX)
  static inline BannerSize bannerSize = BannerSize::Banner;            ///< requested banner size
  static inline BannerPosition bannerPosition = BannerPosition::Bottom;  ///< requested banner anchor
  static inline sf::AdMobAdSize adSize = sf::AdMobAdSize::Banner();      ///< SDK size chosen at start
  static inline sf::AdMobAdPosition adPosition = sf::AdMobAdPosition::Bottom;  ///< SDK anchor chosen at start

  /// The start sequence: SDK options and start-up, survive scene loads, banner size and anchor,
  /// first interstitial and rewarded-video loads.
  void Start() override;

  /// Replaces the banner by a new one and loads it.
  static void RequestBanner();
  /// Hides the banner, if there is one.
  static void HideBanner();
  /// Destroys the banner, if there is one (the field keeps pointing at the destroyed banner).
  static void DestroyBanner();
  /// Replaces the interstitial by a new one and loads it.
  static void RequestInterstitial();
  /// True when the interstitial has loaded; otherwise starts a new load and returns false.
  static bool IsInterstitialReady();
  /// Shows the interstitial, then asks for the next one. While the shown one is on screen that
  /// request (and any other) waits: the shown ad reports its opening, the player's tap and its
  /// close to the end, and its close loads the next.
  static void ShowInterstitial();
  /// True from ShowInterstitial putting the interstitial on screen until its closed report.
  static bool isInterstitialOnScreen() { return interstitialOnScreen; }
  /// Makes a new rewarded video and loads it.
  static void CreateAndLoadRewardedAd();
  /// Shows the rewarded video when it has loaded; otherwise starts a new load and logs
  /// "Rewarded ad is not ready yet".
  static void ShowRewardedAdmob();
  /// A request naming the deployment's test device ("ads.admob.ids.testDevice").
  static sf::AdMobAdRequest CreateAdRequest();

  // --- SDK event handlers (main thread) ---
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();
  static void HandleRewardedAdLoaded();
  static void HandleRewardedAdFailedToLoad(const std::string& message);
  static void HandleRewardedAdOpening();
  static void HandleRewardedAdFailedToShow(const std::string& message);
  static void HandleUserEarnedReward(const sf::AdMobReward& reward);
  static void HandleRewardedAdClosed();

  /// Forgets the ad objects (tests; the identifiers stay).
  static void ResetForTests();

  /// Named operations, for buttons: "RequestBanner", "HideBanner", "DestroyBanner",
  /// "ShowInterstitial", "ShowRewardedAdmob".
  static void RegisterMethods(sf::Methods<AdMob_VNX>& m);

private:
  static inline bool interstitialOnScreen = false;  // see isInterstitialOnScreen()
  void CallRequestBanner() { RequestBanner(); }
  void CallHideBanner() { HideBanner(); }
  void CallDestroyBanner() { DestroyBanner(); }
  void CallShowInterstitial() { ShowInterstitial(); }
  void CallShowRewardedAdmob() { ShowRewardedAdmob(); }
};
