#pragma once
// The object that moves the simulated ad networks on: once a frame it lets the ad on screen run
// out (AdOverlay::Advance) and fires the networks' due timers. The networks create it in the
// current world when they first need it, as a root object named "SimulatedAdNetworks" that
// survives scene loads, the way real ad SDKs keep a helper object of their own.
#include "platform/core/Behaviour.h"

namespace sf {

class AdNetworkDriver : public BehaviourOf<AdNetworkDriver> {
public:
  /// Name of the driver's object.
  static constexpr const char* kObjectName = "SimulatedAdNetworks";

  void Update() override;

  /// Makes sure the current world has a driver. Main thread only; does nothing without a world.
  static void Ensure();
};

}  // namespace sf
