#pragma once
// A test world with the three simulated ad networks fresh, the main-thread queue empty and the
// deployment settings made from a JSON text, stepped at 60 fps.
#include <string>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/DeviceDisplay.h"
#include "platform/services/Toasts.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DeploymentSettings.h"
#include "support/TestWorld.h"

namespace sf::test {

class AdSdkTest : public WorldTest {
protected:
  AdSdkTest() {
    MainThreadQueue::Clear();
    ResetNetworks();
    Toasts::Clear();
    DeviceDisplay::Reset();
  }
  ~AdSdkTest() override {
    ResetNetworks();
    MainThreadQueue::Clear();
    DeploymentSettings::SetCurrent({});
    DeviceDisplay::Reset();
    Toasts::Clear();
  }
  static void ResetNetworks() {
    AdMobNetwork::Reset();
    AppLovinSdk::Reset();
    VideoAdNetwork::Reset();
    AdOverlay::Clear();
  }
  /// The deployment settings from `json` (an object; only what the test needs).
  static void UseSettings(const std::string& json) {
    DeploymentSettings::SetCurrent(DeploymentSettings::FromText(json, "test settings"));
  }
  /// Runs frames until `seconds` of time have passed (rounded up to whole frames).
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.999)); }
};

}  // namespace sf::test
