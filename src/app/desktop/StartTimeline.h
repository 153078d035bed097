#pragma once
// Where the time of a start goes: named steps stamped from the moment the process started, so
// that the log says how long a window took to show its first picture and which step took it.
// Steps may be stamped from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace sf::desktop {

class StartTimeline {
public:
  struct Step {
    std::string name;
    double at = 0.0;     ///< seconds since the process started
    bool aside = false;  ///< done on another thread, beside the steps (MarkAside)
  };

  /// Stamps the end of a step (the time since the last stamp is what the step took); nothing
  /// once Finish() was called.
  static void Mark(std::string_view step);
  /// Stamps the end of work done beside the steps, on another thread: the summary gives the
  /// time it ended at, and the next step still counts from the last Mark().
  static void MarkAside(std::string_view work);
  /// Seconds since the process started (the kernel's start time, to 10 ms, plus this process's
  /// own clock since; falls back to the first use of this class where /proc is not readable).
  static double Now();
  /// The steps stamped so far, oldest first.
  static std::vector<Step> Steps();
  /// One line: `what`, the time of the last step, then each step and the milliseconds it took
  /// ("name N ms"), and the work done aside with the time it ended ("name at N ms").
  static std::string Summary(std::string_view what);
  /// Summary(what), and later stamps are ignored: the start is over.
  static std::string Finish(std::string_view what);
  /// Forgets the steps and stamps again (tests).
  static void Clear();
};

}  // namespace sf::desktop
