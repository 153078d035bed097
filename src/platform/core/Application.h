#pragma once
// The running program as the game sees it: asking to quit, and what it runs on.
namespace sf {

class Application {
public:
  /// Asks the front end to end the run after the current frame (preferences are saved on the way
  /// out, and the process exits with status 0).
  static void Quit();
  static bool quitRequested();
  /// Clears the request (a new run in the same process: tests).
  static void ResetQuit();
  /// True when the game runs without a window (the headless runner, tests).
  static bool isHeadless();
  static void SetHeadless(bool headless);

private:
  static inline bool quit_ = false;
  static inline bool headless_ = true;
};

}  // namespace sf
