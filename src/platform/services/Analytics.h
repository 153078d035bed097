#pragma once
// Game events for the analytics service ("Level_comp" with its level and time, ...). Each event
// is one JSON line appended to analytics.jsonl in the data folder:
//   {"name":"Level_comp","values":{"level":3,"time":41.5},"time":"2025-01-31T12:00:00.123Z","gameTime":812.4}
// "time" is wall-clock UTC; "gameTime" is unscaled seconds since the world started. A file that
// cannot be written is logged (once until it works again) and the game goes on.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sf {

/// A named value's value: text, whole number or number.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, AnalyticsValue>> values;  ///< in the order given
  std::string utcTime;   ///< ISO-8601 UTC with milliseconds
  double gameTime = 0;   ///< Time::unscaledTime() when sent
};

/// Builds a value list without spelling out the variant: {{"level", 3}, {"mode", "free"}}.
struct AnalyticsField {
  AnalyticsField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  AnalyticsField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  AnalyticsField(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
  AnalyticsField(std::string k, int64_t v) : key(std::move(k)), value(v) {}
  AnalyticsField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
  AnalyticsField(std::string k, double v) : key(std::move(k)), value(v) {}
  std::string key;
  AnalyticsValue value;
};

class Analytics {
public:
  /// Records the event and appends its line to the file. Safe from any thread.
  static void LogEvent(const std::string& name, const std::vector<AnalyticsField>& values = {});

  /// Events sent since the last ClearRecord(), oldest first, at most the last 10000 (tests,
  /// headless dumps).
  static std::vector<AnalyticsEvent> Recorded();
  /// While paused (a demo plays), events are dropped: neither recorded nor written.
  static void SetPaused(bool paused);
  /// Forgets the recorded events, and a failing file, so its next failure is logged again.
  static void ClearRecord();

  /// The JSON line written for `event` (without the newline).
  static std::string ToJsonLine(const AnalyticsEvent& event);
  /// Path of the events file: DataFolders::DataFile("analytics.jsonl").
  static std::string FilePath();
};

}  // namespace sf
