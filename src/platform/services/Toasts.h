#pragma once
// Short notices over the game ("Reward hase added", "Video ad not available at this time"),
// each shown for kDurationSeconds of unscaled time, so they run on while the game is paused.
// The front end draws Active(); tests and headless dumps read History().
#include <string>
#include <vector>

namespace sf {

struct ToastShown {
  std::string text;
  double shownAt = 0;  ///< Time::unscaledTime() when shown
};

struct ActiveToast {
  std::string text;
  double remainingSeconds = 0;  ///< unscaled seconds until it goes away (> 0)
};

class Toasts {
public:
  static constexpr double kDurationSeconds = 2.0;

  /// Shows `text` from now on (and writes "Toast: <text>" to the log). Safe from any thread.
  static void Show(const std::string& text);
  /// The toasts still on screen at unscaled time `now`, oldest first.
  static std::vector<ActiveToast> Active(double now);
  /// Active(Time::unscaledTime()).
  static std::vector<ActiveToast> Active();
  /// Every toast shown since the last Clear(), oldest first.
  static std::vector<ToastShown> History();
  /// Forgets the toasts on screen and the history (a new world, tests).
  static void Clear();
};

}  // namespace sf
