#include "ads/Data.h"

#include <map>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/World.h"

namespace {

std::map<int, std::function<void()>>& Handlers() {
  static std::map<int, std::function<void()>> handlers;
  return handlers;
}

}  // namespace

bool Data::IsRewardCode(int code) { return code == 1 || code == 2 || (code >= 4 && code <= 8); }

bool Data::SetRewardHandler(int code, std::function<void()> handler) {
  if (!IsRewardCode(code)) {
    sf::Debug::LogError("Data: " + std::to_string(code) + " is not a reward code; no handler was set.");
    return false;
  }
  if (handler) Handlers()[code] = std::move(handler);
  else Handlers().erase(code);
  return true;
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
  if (it == Handlers().end()) {
    sf::Debug::LogWarning("Data: no screen is there to pay reward code " + std::to_string(code) +
                          "; nothing is paid.");
    return;
  }
  const std::function<void()> pay = it->second;  // the handler may replace itself
  pay();
}

void Data::Start() { sf::DontDestroyOnLoad(gameObject()); }
