/*
 * Keeps at most one payout function per reward code in a map shared by the whole program, and runs
 * the one matching Data::value when a rewarded ad is reported. Screens fill the map through
 * SetRewardHandler; RewardedAdWatched moves to the main thread, checks the code, discards a
 * handler whose screen is gone, and then pays.
 */
#include "ads/Data.h"

#include <map>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"

namespace {

// namesScreen is needed because an empty screen reference has two meanings: no screen was named,
// so the handler stays valid, or the named one has gone.
struct Handler {
  std::function<void()> pay;
  sf::detail::RefBase screen;  // none when the handler names no screen
  bool namesScreen = false;
};

std::map<int, Handler>& Handlers() {
  static std::map<int, Handler> handlers;
  return handlers;
}

}  // namespace

bool Data::IsRewardCode(int code) { return code == 1 || code == 2 || (code >= 4 && code <= 8); }

bool Data::SetRewardHandler(int code, std::function<void()> handler) {
  return SetRewardHandler(code, nullptr, std::move(handler));
}

bool Data::SetRewardHandler(int code, const sf::Object* screen, std::function<void()> handler) {
  if (!IsRewardCode(code)) {
    sf::Debug::LogError("Data: " + std::to_string(code) + " is not a reward code; no handler was set.");
    return false;
  }
  // Setting a code again replaces its earlier handler, so the last screen to register is the one
  // that pays.
  if (handler) Handlers()[code] = Handler{std::move(handler), sf::detail::RefBase(screen), screen != nullptr};
  else Handlers().erase(code);
  return true;
}

bool Data::HasRewardHandler(int code) {
  auto it = Handlers().find(code);
  return it != Handlers().end() && (!it->second.namesScreen || it->second.screen.object());
}

void Data::ClearRewardHandlers() { Handlers().clear(); }

void Data::RewardedAdWatched() {
  if (!sf::MainThreadQueue::IsMainThread()) {
    // The payout changes the profile and the screens: only the main thread may do that.
    sf::MainThreadQueue::Post([] { RewardedAdWatched(); });
    return;
  }
  const int code = value;
  if (!IsRewardCode(code)) {
    sf::Debug::Log("Data: reward code " + std::to_string(code) + " pays nothing.");
    return;
  }
  auto it = Handlers().find(code);
  if (it != Handlers().end() && it->second.namesScreen && !it->second.screen.object()) {
    Handlers().erase(it);  // its scene was unloaded without taking the handler out
    it = Handlers().end();
  }
  if (it == Handlers().end()) {
    sf::Debug::LogWarning("Data: no screen is there to pay reward code " + std::to_string(code) +
                          " (its scene is no longer loaded); the reward is dropped.");
    return;
  }
  // Without the copy, a handler that sets or removes its own code would destroy the function while
  // it is still running.
  const std::function<void()> pay = it->second.pay;  // the handler may replace itself
  pay();
}

void Data::Start() { sf::DontDestroyOnLoad(gameObject()); }
