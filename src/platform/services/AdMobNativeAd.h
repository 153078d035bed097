#pragma once
// One simulated AdMob native ad, as AdMobAdLoader delivers it: pictures and texts that the game
// lays out in its own panel, and the object that takes the player's tap on the call to action.
// Destroy() releases it; a destroyed ad gives empty content and takes no registration.
// Main thread only.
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
};

class AdMobNativeAd {
public:
  explicit AdMobNativeAd(AdMobNativeAdContent content) : content_(std::move(content)) {}

  /// The main pictures (empty after Destroy()).
  std::vector<AdMobImage> GetTextureList() const { return destroyed_ ? std::vector<AdMobImage>{} : content_.images; }
  std::string GetHeadlineText() const { return destroyed_ ? std::string() : content_.headline; }
  std::string GetBodyText() const { return destroyed_ ? std::string() : content_.body; }
  std::string GetCallToActionText() const { return destroyed_ ? std::string() : content_.callToAction; }
  AdMobImage GetAdChoicesLogoTexture() const { return destroyed_ ? AdMobImage{} : content_.adChoicesLogo; }

  /// Makes `button` the call-to-action target. False for a null object or a destroyed ad.
  bool RegisterCallToActionGameObject(GameObject* button);
  /// The registered call-to-action object, or nullptr (also once that object is removed).
  GameObject* callToActionObject() const { return callToAction_.get(); }

  void Destroy();
  bool isDestroyed() const { return destroyed_; }

private:
  AdMobNativeAdContent content_;
  Ref<GameObject> callToAction_;
  bool destroyed_ = false;
};

}  // namespace sf
