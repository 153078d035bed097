#include "ads/Lovin_VNX.h"

#include <charconv>
#include <cmath>

#include "ads/Data.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/net/Reachability.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/store/PreferencesStore.h"

namespace {

// True when the text after the first '|' (up to the next one) is a decimal number: the marker of
// a reward the SDK really approved.
bool HasRewardAmount(const std::string& ev) {
  const size_t bar = ev.find('|');
  if (bar == std::string::npos) return false;
  const size_t end = ev.find('|', bar + 1);
  const std::string piece = ev.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
  if (piece.empty()) return false;
  double amount = 0;
  auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), amount);
  return ec == std::errc() && ptr == piece.data() + piece.size() && std::isfinite(amount);
}

}  // namespace

void Lovin_VNX::Start() {
  sf::DontDestroyOnLoad(gameObject());
  sf::AppLovinSdk::SetSdkKey(sdkKey);
  sf::AppLovinSdk::InitializeSdk();
  sf::AppLovinSdk::LoadRewardedInterstitial();
  sf::AppLovinSdk::SetEventListener(gameObject()->name());
  sf::AppLovinSdk::PreloadInterstitial();
}

void Lovin_VNX::onAppLovinEventReceived(const std::string& ev) {
  if (!sf::Reachability::IsReachable()) return;

  if (sf::World* w = gameObject()->world()) ActiveSceneName = {w->activeSceneName(), w->activeSceneBuildIndex()};
  if (ActiveSceneName.buildIndex == MenuSceneName) count = 0;

  if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
    sf::PreferencesStore::Shared().SetString("a", "rewarded ad is called");
    if (!HasRewardAmount(ev)) return;  // not a real approval: nothing is paid
    sf::AudioListener::setVolume(1.f);
    muted = false;
    Data::RewardedAdWatched();
    sf::AppLovinSdk::LoadRewardedInterstitial();
  }

  if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
    sf::AppLovinSdk::PreloadInterstitial();
    if (!muted) volumeBeforeMute = sf::AudioListener::volume();
    muted = true;
    sf::AudioListener::setVolume(0.f);
  }

  if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") {
    // The player's own setting; a player who never moved the slider gets back what was playing.
    sf::AudioListener::setVolume(sf::PreferencesStore::Shared().GetFloat("sound", volumeBeforeMute));
    muted = false;
  }

  if (ev == "LOADFAILED" && count < kMaxReloads) {
    ++count;
    sf::AppLovinSdk::LoadRewardedInterstitial();
  }
}
