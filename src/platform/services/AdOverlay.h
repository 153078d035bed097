#pragma once
// The full-screen ad that a simulated network is showing, if any: at most one at a time.
//
// The desktop front end draws Current() over the game (the network's name, the ad kind, the time
// left and a "Close" or "Skip" control) and calls Close() / Skip() when the player presses that
// control, or Click() when the player taps the ad itself. Headless, nobody presses anything and
// the ad closes by itself once its configured time has run out (the simulated networks advance it
// each frame with unscaled time, so an ad runs out while the game is paused, as a real one would).
//
// While an ad is on screen the game behind it is suspended, as a phone suspends an app behind a
// full-screen ad: scaled time stands still (time scale 0: timers, level clock, physics) and the
// audio listener is paused (music and sounds). When the ad goes, both return to what they were,
// unless the game changed them itself meanwhile.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace sf {

/// What is on screen, for drawing and for tests.
struct AdOverlayState {
  std::string network;          ///< the network's name as players see it ("AdMob")
  std::string kind;             ///< the ad kind or placement ("interstitial", "rewardedVideo", ...)
  bool rewarded = false;        ///< a rewarded ad pays only when it runs to its end
  double totalSeconds = 0;      ///< unscaled seconds the ad runs when nobody closes it
  double remainingSeconds = 0;  ///< unscaled seconds until it closes by itself (> 0 while shown)

  /// Label of the player's control: "Skip" for a rewarded ad, "Close" otherwise.
  const char* control() const { return rewarded ? "Skip" : "Close"; }
};

class AdOverlay {
public:
  /// The ad on screen now (at Time::unscaledTime()), or nothing.
  static std::optional<AdOverlayState> Current();
  static bool IsShowing();

  /// The player closes the ad now. A rewarded ad closed before its end counts as skipped and pays
  /// nothing. False (and nothing happens) when no ad is showing.
  static bool Close();
  /// The player presses "Skip": the same as Close(), under the name the control carries for
  /// rewarded ads.
  static bool Skip();
  /// The player taps the ad: its network reports that the player is leaving the app for the
  /// advertiser. The ad stays on screen. False when no ad is showing.
  static bool Click();

  // --- used by the simulated networks ---
  struct Handlers {
    /// Called once when the ad goes away: `ranToEnd` true when its time ran out, false when the
    /// player closed or skipped it.
    std::function<void(bool ranToEnd)> onEnd;
    /// Called for each Click().
    std::function<void()> onClick;
  };
  /// Puts an ad on screen from now for `state.totalSeconds` (remainingSeconds is filled in).
  /// False when another ad is already on screen; then nothing changes.
  static bool Begin(AdOverlayState state, Handlers handlers);
  /// Ends the ad whose time has run out at unscaled time `now`. Called once a frame.
  static void Advance(double now);
  /// Takes the ad off screen without any report (tests, a world shutting down); the game resumes.
  static void Clear();
};

}  // namespace sf
