/*
 * Holds the state the simulated ad objects share: the single network instance, the start-up flag
 * and the load counts. Initialisation compares the application identifier with the deployment
 * settings, and each later load passes through a check that depends on that result. Reset returns
 * all of it to the starting point.
 */
#include "platform/services/AdMobNetwork.h"

#include <map>

#include "platform/core/Random.h"
#include "platform/services/AdMobAdLoader.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/DeviceDisplay.h"

namespace sf {
namespace {

struct State {
  bool pauseOnBackground = false;
  bool initialized = false;
  std::map<std::string, int> loads;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

SimulatedAdNetwork& AdMobNetwork::Sim() {
  static SimulatedAdNetwork sim("admob", "AdMob");
  return sim;
}

void AdMobNetwork::SetiOSAppPauseOnBackground(bool pause) {
  S().pauseOnBackground = pause;
  Sim().Log(std::string("pause the app while an ad covers it on iOS: ") + (pause ? "on" : "off"));
}

bool AdMobNetwork::iOSAppPauseOnBackground() { return S().pauseOnBackground; }

void AdMobNetwork::Initialize(const std::string& appId) {
  // Seeding comes before the checks, so a rejected call reseeds the fill generator too.
  Sim().Seed(Random::seed());
  const std::string expected = Sim().Settings().Id("app");
  if (appId.empty()) {
    // A bad call also switches off an SDK that an earlier call had started.
    S().initialized = false;
    Sim().Error("Initialize was given no application identifier; no ad will load. Set \"ads.admob.ids.app\" "
                "in the deployment settings.");
    return;
  }
  // With no identifier in the settings, any non-empty one is accepted.
  if (!expected.empty() && appId != expected) {
    S().initialized = false;
    Sim().Error("the application identifier \"" + appId + "\" is not this app's (the deployment settings give \"" +
                expected + "\"); no ad will load.");
    return;
  }
  S().initialized = true;
  Sim().Log("initialised for application " + appId);
}

bool AdMobNetwork::IsInitialized() { return S().initialized; }

float AdMobNetwork::GetDeviceScale() { return DeviceDisplay::scale(); }

AdMobReward AdMobNetwork::RewardForAds() { return {"coins", 10}; }

int AdMobNetwork::LoadsRequested(const std::string& kind) {
  auto it = S().loads.find(kind);
  // Looking up with find() keeps a mere query from adding a zero entry to the map.
  return it == S().loads.end() ? 0 : it->second;
}

void AdMobNetwork::Reset() {
  // Pending load timers go too, so an ad that was loading stays in that state until it is loaded
  // again.
  Sim().ClearTimers();
  Sim().Seed(0);
  AdOverlay::Clear();
  AdMobAdLoader::ResetContent();
  S() = State{};
}

std::string AdMobNetwork::CheckLoad(const std::string& kind, const std::string& adUnitId) {
  // Counted before any check, so refused loads are included in LoadsRequested().
  ++S().loads[kind];
  if (!S().initialized) return "The SDK is not initialised; call Initialize with the application identifier first.";
  if (adUnitId.empty()) return "No ad unit identifier was given.";
  const std::string expected = Sim().Settings().Id(kind);
  if (!expected.empty() && adUnitId != expected)
    return "The ad unit identifier \"" + adUnitId + "\" is not this app's " + kind + " unit.";
  // Callers test for the empty string as the go-ahead and only then ask for the configured fill.
  return "";
}

}  // namespace sf
