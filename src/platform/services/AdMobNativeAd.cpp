#include "platform/services/AdMobNativeAd.h"

#include "platform/services/AdMobNetwork.h"

namespace sf {

bool AdMobNativeAd::RegisterCallToActionGameObject(GameObject* button) {
  if (destroyed_ || !button) return false;
  callToAction_ = button;
  return true;
}

void AdMobNativeAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  callToAction_ = nullptr;
  AdMobNetwork::Sim().Log("native ad \"" + content_.headline + "\" destroyed");
}

}  // namespace sf
