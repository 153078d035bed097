/*
 * Ties a native ad to the button the game registers, so that a click opens the advertiser's
 * address, and undoes that tie when the ad is replaced on a button, destroyed or deleted.
 */
#include "platform/services/AdMobNativeAd.h"

#include "platform/net/OpenAddress.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/ui/Button.h"

namespace sf {

AdMobNativeAd::~AdMobNativeAd() { Unhook(); }

void AdMobNativeAd::Unhook() {
  if (clickListener_ < 0) return;
  // The object or its Button may be gone by now; then only the stored id is reset.
  if (GameObject* o = callToAction_.get())
    if (auto* b = o->GetComponent<Button>()) b->onClick.RemoveListener(clickListener_);
  clickListener_ = -1;
}

bool AdMobNativeAd::RegisterCallToActionGameObject(GameObject* button) {
  if (destroyed_ || !button) return false;
  // This must come before callToAction_ changes, since the old listener is found through the old
  // object.
  Unhook();
  callToAction_ = button;
  if (auto* b = button->GetComponent<Button>()) {
    // The button's listener holds the ad weakly, so a registration does not keep it alive.
    std::weak_ptr<AdMobNativeAd> weak = weak_from_this();
    clickListener_ = b->onClick.AddListener([weak] {
      if (auto self = weak.lock()) self->PerformClick();
    });
  } else {
    AdMobNetwork::Sim().Warn("the call-to-action object \"" + button->name() +
                             "\" has no button, so taps cannot reach the native ad; register the button itself.");
  }
  return true;
}

bool AdMobNativeAd::PerformClick() {
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (destroyed_) return false;
  if (content_.clickUrl.empty()) {
    sim.Warn("native ad \"" + content_.headline + "\" was tapped but has no address to open.");
    return false;
  }
  sim.Log("native ad \"" + content_.headline + "\" tapped; opening the advertiser's page");
  return OpenAddress::Open(content_.clickUrl);
}

void AdMobNativeAd::Destroy() {
  if (destroyed_) return;
  Unhook();
  destroyed_ = true;
  callToAction_ = nullptr;
  AdMobNetwork::Sim().Log("native ad \"" + content_.headline + "\" destroyed");
}

}  // namespace sf
