#include "platform/services/AdNetworkDriver.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace sf {
namespace {

Ref<AdNetworkDriver>& Current() {
  static Ref<AdNetworkDriver> driver;
  return driver;
}

}  // namespace

void AdNetworkDriver::Update() {
  // Only the driver the networks made ticks them: a copy made from a template must not tick twice.
  if (Current().get() != this) return;
  const double now = Time::unscaledTime();
  AdOverlay::Advance(now);
  SimulatedAdNetwork::AdvanceAll(now);
}

void AdNetworkDriver::Ensure() {
  World* w = World::Current();
  if (!w) return;
  AdNetworkDriver* d = Current().get();
  if (d && d->gameObject() && d->gameObject()->world() == w && !d->gameObject()->isPendingDestroy()) return;
  GameObject* obj = w->Create(kObjectName);
  Current() = obj->AddComponent<AdNetworkDriver>();
  w->DontDestroyOnLoad(obj);
}

}  // namespace sf
