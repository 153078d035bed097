#pragma once
// One simulated AdMob native ad, as AdMobAdLoader delivers it: pictures and texts that the game
// lays out in its own panel, and the object that takes the player's tap on the call to action.
// A tap on that object's button opens the advertiser's address with the platform's opener (only
// http and https addresses, never through a shell; see OpenAddress). Destroy() releases it; a
// destroyed ad gives empty content, takes no registration and opens nothing. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/services/AdMobTypes.h"

namespace sf {

/// What a native ad shows.
struct AdMobNativeAdContent {
  std::vector<AdMobImage> images;  ///< main pictures, first one first
  std::string headline;
  std::string body;
  std::string callToAction;        ///< the button label ("Install")
  AdMobImage adChoicesLogo;        ///< the small "ad choices" mark
  std::string clickUrl;            ///< the advertiser's address, opened by a tap on the call to action
};

class AdMobNativeAd : public std::enable_shared_from_this<AdMobNativeAd> {
public:
  explicit AdMobNativeAd(AdMobNativeAdContent content) : content_(std::move(content)) {}
  ~AdMobNativeAd();
  AdMobNativeAd(const AdMobNativeAd&) = delete;
  AdMobNativeAd& operator=(const AdMobNativeAd&) = delete;

  /// The main pictures (empty after Destroy()).
  std::vector<AdMobImage> GetTextureList() const { return destroyed_ ? std::vector<AdMobImage>{} : content_.images; }
  std::string GetHeadlineText() const { return destroyed_ ? std::string() : content_.headline; }
  std::string GetBodyText() const { return destroyed_ ? std::string() : content_.body; }
  std::string GetCallToActionText() const { return destroyed_ ? std::string() : content_.callToAction; }
  AdMobImage GetAdChoicesLogoTexture() const { return destroyed_ ? AdMobImage{} : content_.adChoicesLogo; }

  /// Makes `button` the call-to-action target: a click of its Button opens the ad (PerformClick).
  /// A later registration replaces the earlier one. False for a null object or a destroyed ad.
  bool RegisterCallToActionGameObject(GameObject* button);
  /// The player tapped the call to action: logs it and opens the ad's address. False when the ad
  /// is destroyed, has no address, or the opener refused it (the log says why).
  bool PerformClick();
  /// The registered call-to-action object, or nullptr (also once that object is removed).
  GameObject* callToActionObject() const { return callToAction_.get(); }

  void Destroy();
  bool isDestroyed() const { return destroyed_; }

private:
  AdMobNativeAdContent content_;
  void Unhook();  // takes the click listener off the registered button

  Ref<GameObject> callToAction_;
  int clickListener_ = -1;  // id on the registered button's onClick, -1 for none
  bool destroyed_ = false;
};

}  // namespace sf
