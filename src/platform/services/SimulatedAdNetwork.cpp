/*
 * Gives each simulated network its settings, a seeded random source for fill and a list of timers.
 * Networks enter a shared list on construction; AdvanceAll walks it and fires what is due on the
 * calling thread. After stores a timer and makes sure there is a driver to advance it. Timer
 * callbacks run with no lock held, so they may add or clear timers themselves.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/AdNetworkDriver.h"

namespace sf {
namespace {

struct Registry {
  std::mutex m;
  std::vector<SimulatedAdNetwork*> networks;
};

Registry& Networks() {
  static Registry r;
  return r;
}

// One SplitMix64 step: the state moves by a fixed odd constant and the result is scrambled from
// it, so a state of 0 works as well.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t NameHash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string key, std::string displayName)
    : key_(std::move(key)), displayName_(std::move(displayName)) {
  Seed(0);
  std::lock_guard lock(Networks().m);
  Networks().networks.push_back(this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  std::lock_guard lock(Networks().m);
  auto& v = Networks().networks;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const AdNetworkSettings& SimulatedAdNetwork::Settings() const {
  return DeploymentSettings::Current().Network(key_);
}

AdKindBehaviour SimulatedAdNetwork::Behaviour(const std::string& kind) const { return Settings().Behaviour(kind); }

void SimulatedAdNetwork::Seed(uint64_t seed) {
  std::lock_guard lock(mutex_);
  // Mixing in the key's hash gives networks that share a seed different sequences, while each one
  // stays repeatable.
  rng_ = seed ^ NameHash(key_);
}

bool SimulatedAdNetwork::DecideFill(const AdKindBehaviour& b) {
  switch (b.fill) {
    case AdFill::Always: return true;
    case AdFill::Never: return false;
    case AdFill::Probability: break;
  }
  uint64_t draw;
  {
    std::lock_guard lock(mutex_);
    draw = SplitMix(rng_);
  }
  // 53 random bits -> [0, 1): a probability of 1 always fills, 0 never does.
  const double u = static_cast<double>(draw >> 11) * (1.0 / 9007199254740992.0);
  // With a probability of 0.25, a draw of 0.2 fills and a draw of exactly 0.25 does not.
  return u < b.fillProbability;
}

void SimulatedAdNetwork::After(double seconds, std::function<void()> fn) {
  if (!fn) return;
  if (seconds < 0) seconds = 0;
  {
    std::lock_guard lock(mutex_);
    timers_.push_back({Time::unscaledTime() + seconds, nextOrder_++, std::move(fn)});
  }
  // Ensure is for the main thread only, so other threads queue it; the timer is already stored and
  // waits for the driver.
  if (MainThreadQueue::IsMainThread()) AdNetworkDriver::Ensure();
  else MainThreadQueue::Post([] { AdNetworkDriver::Ensure(); });
}

void SimulatedAdNetwork::Deliver(const AdKindBehaviour& b, const std::function<void()>& fn) {
  // An exception that leaves a std::thread's function ends the program, so it is caught here and
  // logged.
  auto guarded = [this, &fn] {
    try {
      fn();
    } catch (const std::exception& e) {
      Error(std::string("a callback threw: ") + e.what());
    } catch (...) {
      Error("a callback threw an unknown error");
    }
  };
  if (b.callbacks == AdCallbackThread::Main) {
    guarded();
    return;
  }
  std::thread t(guarded);
  // The caller waits, so fn may be held by reference and reports keep their order; only the thread
  // they run on differs.
  t.join();
}

bool SimulatedAdNetwork::OnMainThread(const char* call) const {
  if (MainThreadQueue::IsMainThread()) return true;
  Error(std::string(call) + " was called off the main thread and is ignored; pass the SDK's reports to the main "
                            "thread (MainThreadQueue::Post) before calling it.");
  return false;
}

void SimulatedAdNetwork::Log(const std::string& text) const { Debug::Log(displayName_ + " (simulated): " + text); }
void SimulatedAdNetwork::Warn(const std::string& text) const {
  Debug::LogWarning(displayName_ + " (simulated): " + text);
}
void SimulatedAdNetwork::Error(const std::string& text) const {
  Debug::LogError(displayName_ + " (simulated): " + text);
}

void SimulatedAdNetwork::ClearTimers() {
  std::lock_guard lock(mutex_);
  timers_.clear();
}

int SimulatedAdNetwork::pendingTimers() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(timers_.size());
}

void SimulatedAdNetwork::Advance(double now) {
  std::vector<Timer> due;
  {
    std::lock_guard lock(mutex_);
    // Timers still to come stay in front and the due ones move behind the split. With the
    // tolerance, a timer due at 3 fires when now is 2.9999999999.
    auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                       [&](const Timer& t) { return t.due > now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
    timers_.erase(split, timers_.end());
  }
  // The order number breaks ties, so timers due at the same time fire as they were added.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // The due timers have left timers_ by now; one added by a callback, even with no delay, waits
  // for the next Advance.
  for (Timer& t : due) t.fn();
}

void SimulatedAdNetwork::AdvanceAll(double now) {
  std::vector<SimulatedAdNetwork*> copy;
  {
    // Working on a copy lets a callback construct a network, which takes this lock to register;
    // the newcomer is first advanced in the next round.
    std::lock_guard lock(Networks().m);
    copy = Networks().networks;
  }
  for (SimulatedAdNetwork* n : copy) n->Advance(now);
}

}  // namespace sf
