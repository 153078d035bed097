#pragma once
// What the three simulated ad SDKs (AdMobNetwork, AppLovinSdk, VideoAdNetwork) share: their
// settings, the generator that decides whether a load fills, the timers that make loads and
// shows take time, and the delivery of callbacks on the main thread or on a thread of their own.
//
// Why simulated: the real SDKs only run on phones. These stand in for them on the desktop and in
// tests, behave as the deployment settings say ("ads" -> network -> "behaviour" -> kind: fill,
// loadDelay, rewardedOutcome, callbacks, showSeconds) and log everything they do, never the SDK
// key.
//
// Time: timers count unscaled seconds (Time::unscaledTime), advanced once a frame by the
// AdNetworkDriver object that the first timer creates in the current world. A report is never
// raised inside the call that caused it: at the earliest it comes in the driver's next update.
//
// Callbacks: with "callbacks": "main" a report runs inside the driver's update, on the main
// thread. With "other" it runs on a new thread that the network starts for it, and the network
// waits for that thread to return before it goes on, so runs stay repeatable (same seed, same
// frames, same order of reports) while the game code still sees a foreign thread. Game code
// must pass such a report to the main thread (MainThreadQueue::Post) before it touches game
// state; a report should do little else, since the frame waits for it.
//
// Fill: a load fills always, never, or with the configured probability, drawn from the network's
// own generator (seeded from Random::seed() and the network's name when the SDK is initialised),
// so ads never shift the game's own random sequence and a run with the same seed fills the same.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/store/DeploymentSettings.h"

namespace sf {

class SimulatedAdNetwork {
public:
  /// `key`: the network's name under "ads" in the deployment settings ("admob"); `displayName`:
  /// its name in the log and on the ad overlay ("AdMob").
  SimulatedAdNetwork(std::string key, std::string displayName);
  ~SimulatedAdNetwork();
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  const std::string& key() const { return key_; }
  const std::string& displayName() const { return displayName_; }

  /// This network's deployment settings as they are now (a test may change them between loads).
  const AdNetworkSettings& Settings() const;
  /// The behaviour configured for an ad kind or placement (else "default", else the defaults).
  AdKindBehaviour Behaviour(const std::string& kind) const;

  /// Restarts the fill generator from `seed` mixed with the network's name.
  void Seed(uint64_t seed);
  /// Whether one load fills: always, never, or a draw against the probability.
  bool DecideFill(const AdKindBehaviour& behaviour);

  /// Runs `fn` on the main thread once `seconds` of unscaled time have passed, in a driver update
  /// (never inside this call). Safe from any thread.
  void After(double seconds, std::function<void()> fn);
  /// Calls `fn` on the thread `behaviour.callbacks` names: right here (this must be the main
  /// thread), or on a thread started for it, returning once that thread has finished. An
  /// exception thrown by `fn` is logged as an error and goes no further.
  void Deliver(const AdKindBehaviour& behaviour, const std::function<void()>& fn);

  /// True on the main thread. Elsewhere logs an error naming `call` and returns false: the SDK's
  /// calls are main-thread only, as on the phones, and a call from a callback thread is ignored.
  bool OnMainThread(const char* call) const;

  /// "<displayName> (simulated): <text>" to the debug log, as information / warning / error.
  void Log(const std::string& text) const;
  void Warn(const std::string& text) const;
  void Error(const std::string& text) const;

  /// Forgets every pending timer (the SDK's Reset for tests).
  void ClearTimers();
  /// Number of timers still waiting.
  int pendingTimers() const;

  /// Runs the timers of every network that are due at unscaled time `now`; those a timer adds
  /// wait for a later call. The driver calls this once a frame.
  static void AdvanceAll(double now);

private:
  struct Timer {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  void Advance(double now);

  std::string key_;
  std::string displayName_;
  mutable std::mutex mutex_;
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace sf
