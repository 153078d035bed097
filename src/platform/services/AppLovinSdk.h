#pragma once
// The simulated AppLovin SDK: interstitials and rewarded interstitials, one of each preloaded at
// a time, in the default zone. It reports everything it does as an event text, sent as the named
// message "onAppLovinEventReceived" (argument: std::string) to the game object whose name was
// registered with SetEventListener().
//
// Event texts:
//   "LOADEDINTER"       an interstitial has been preloaded
//   "LOADINTERFAILED"   an interstitial preload failed
//   "LOADEDREWARDED"    a rewarded interstitial has loaded
//   "LOADFAILED"        a rewarded interstitial load failed
//   "DISPLAYEDINTER"    an interstitial is on screen
//   "VIDEOBEGAN"        a rewarded interstitial is on screen
//   "REWARDAPPROVEDINFO|<amount>|coins"  a rewarded interstitial was watched to its end
//   "USERCLOSEDEARLY"   a rewarded interstitial ended without its reward (skipped or closed)
//   "VIDEOSTOPPED"      a rewarded interstitial's video ended (after the two above)
//   "HIDDENINTER"       the ad is off screen again (last text of every show)
//   "DISPLAYFAILED"     a show was asked for without a ready ad, while another ad was up, or the
//                       configured outcome is "failed"
//
// Settings: deployment "ads" -> "applovin": "sdkKey" and "behaviour" per kind "interstitial" and
// "rewardedInterstitial" (SimulatedAdNetwork). With "callbacks": "other" an event text is made on
// a thread of the SDK's own and, like every named message sent from outside the main thread,
// handed to the main thread (MainThreadQueue) for delivery; it then reaches its receiver at the
// start of the next frame. The receiver therefore always runs on the main thread.
//
// The SDK key is a secret: it is never written to the log, not even in part. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/SimulatedAdNetwork.h"

namespace sf {

class AppLovinSdk {
public:
  /// The message every event text is sent as.
  static constexpr const char* kEventMessage = "onAppLovinEventReceived";
  /// What a rewarded interstitial pays, in the REWARDAPPROVEDINFO text.
  static constexpr int kRewardAmount = 10;

  /// Sets the SDK key for InitializeSdk (kept, never logged).
  static void SetSdkKey(const std::string& key);
  /// Starts the SDK. No key, or a key other than the deployment's, is logged as an error and
  /// leaves the SDK off: every load then fails. Seeds the fill generator from Random::seed().
  static void InitializeSdk();
  static bool IsInitialized();

  /// Sends the event texts to the active object of this name from now on.
  static void SetEventListener(const std::string& objectName);
  static const std::string& eventListener();

  /// Loads a rewarded interstitial, unless one is loading or ready already.
  static void LoadRewardedInterstitial();
  /// Preloads an interstitial, unless one is loading or ready already. One that is on screen does
  /// not count: the next can be preloaded while it shows.
  static void PreloadInterstitial();
  static bool HasPreloadedInterstitial();
  static void ShowInterstitial();
  static bool IsIncentInterstitialReady();
  static void ShowRewardedInterstitial();

  // --- tests ---
  /// Every event text made since the last Reset(), in order (made, not necessarily delivered).
  static std::vector<std::string> SentEvents();
  /// Loads asked for since the last Reset() (including those skipped because one was pending).
  static int InterstitialLoadsRequested();
  static int RewardedLoadsRequested();
  /// Called with each event text on the thread it is made on, before it is handed on.
  static void SetEventTap(std::function<void(const std::string&)> tap);
  /// Back to a fresh SDK: no key, not initialised, nothing loaded, no timers, no tap.
  static void Reset();

  static SimulatedAdNetwork& Sim();
};

}  // namespace sf
