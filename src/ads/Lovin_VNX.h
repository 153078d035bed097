#pragma once
// The game's side of the AppLovin SDK: starts it, keeps a rewarded interstitial and an
// interstitial preloaded, and turns the SDK's event texts into game effects: a paid reward, the
// game muted while an ad plays and the player's volume back afterwards, and at most 100 reloads
// after failed rewarded loads per visit of the main menu.
//
// One instance sits on an object that survives scene loads; the SDK sends its event texts to
// that object by name, as the message "onAppLovinEventReceived" (always on the main thread).
// Showing ads is up to the callers, through the SDK itself.
#include <string>

#include "platform/core/Behaviour.h"

class Lovin_VNX : public sf::BehaviourOf<Lovin_VNX> {
public:
  /// Reloads allowed after "LOADFAILED" between two events received in the main menu.
  static constexpr int kMaxReloads = 100;

  /// The SDK key, set by AdsIds_VNX before this object starts. Secret: never logged.
  static inline std::string sdkKey;

  /// Build index of the main-menu scene.
  int MenuSceneName = 1;

  /// Survive scene loads, start the SDK with the key, load a rewarded interstitial, register this
  /// object as the receiver of the SDK's events, preload an interstitial.
  void Start() override;

  /// One event text from the SDK.
  void onAppLovinEventReceived(const std::string& ev);

  /// Reloads made after "LOADFAILED" since the last event received in the main menu.
  int reloadCount() const { return count; }

  static void RegisterMethods(sf::Methods<Lovin_VNX>& m) {
    m.Add("onAppLovinEventReceived", &Lovin_VNX::onAppLovinEventReceived);
  }

private:
  struct SceneHandle {
    std::string name;
    int buildIndex = -1;
  };
  SceneHandle ActiveSceneName;  // the scene active when the last event arrived
  int count = 0;
  float volumeBeforeMute = 1.f;  // the volume to go back to when the player never set one
  bool muted = false;            // an ad muted the game and no hide/stop/reward has ended it
};
