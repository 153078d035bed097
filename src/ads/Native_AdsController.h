#pragma once
// Fills a panel of the scene with an AdMob native ad: main picture, headline, body text, the
// call-to-action label (its button becomes the ad's click target) and the ad-choices logo.
//
// It sits on an object that the scene activates where a native ad is wanted. Each activation
// hides the panel and asks AdMob for a new ad, unless a request is still running. The panel
// stays hidden until an ad has arrived and is shown, filled, in the first frame after it did.
// An ad that arrived while the object was inactive is released by the next activation's request
// and is never put on the panel.
//
// The ad unit is the class-wide `nativeAdsID`, which AdsIds_VNX sets from its adMobNative when
// it is made; left empty, the deployment's "ads.admob.ids.native" is used. The SDK may report
// on any thread: reports are passed to the main thread and applied there. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sf {
class AdMobAdLoader;
class AdMobNativeAd;
class Image;
class Text;
}  // namespace sf

class Native_AdsController : public sf::BehaviourOf<Native_AdsController> {
public:
  /// State of the last request.
  enum class AdStatus { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

  /// The native ad unit requested (AdsIds_VNX hands its adMobNative over).
  static inline std::string nativeAdsID;

  // --- set in the scene ---
  sf::Ref<sf::GameObject> nativePanel;  ///< shown while an ad is on display
  sf::Ref<sf::Image> mainImage;         ///< receives the ad's first picture
  sf::Ref<sf::Text> headline;           ///< receives the ad's headline
  sf::Ref<sf::Text> mainBodyText;       ///< receives the ad's body text
  sf::Ref<sf::Text> text_btn;           ///< the call-to-action label; its parent is the button
  sf::Ref<sf::Image> adChoice;          ///< receives the ad-choices logo
  sf::Ref<sf::Image> iconTexture;       ///< not filled: the ads carry no icon
  sf::Ref<sf::GameObject> installButton;  ///< not used

  void Awake() override;
  /// Hides the panel and requests an ad unless one is on its way.
  void OnEnable() override;
  /// Puts an ad that has arrived on the panel and shows it.
  void Update() override;

  /// Starts one request (releasing the ad of the last one).
  void RequestNativeAd();
  /// AdMob's reports of one request.
  void HandleUnifiedNativeAdLoaded(std::shared_ptr<sf::AdMobNativeAd> ad);
  void HandleNativeAdFailedToLoad(const std::string& message);

  AdStatus status() const { return adStatus; }
  /// The ad on the panel, or none.
  const std::shared_ptr<sf::AdMobNativeAd>& adOnDisplay() const { return newNativeAd; }

private:
  void Display();

  AdStatus adStatus = AdStatus::FirstCall;
  bool unifiedNativeAdLoaded = false;  // an ad has arrived and is not shown yet
  std::shared_ptr<sf::AdMobNativeAd> nativeAd;     // the ad of the last successful request
  std::shared_ptr<sf::AdMobNativeAd> newNativeAd;  // the ad on display
  std::shared_ptr<sf::AdMobAdLoader> loader;       // the running request's loader
  unsigned requestNumber = 0;  // reports of an earlier request are dropped
  std::vector<sf::Ref<sf::GameObject>> imageObjs;  // not used
};
