#pragma once
// The game's debug log. Every line goes to "shiftform.log" in the state folder (once one is set)
// and to an in-memory record that tests and the headless dump read. stderr shows the warnings and
// errors only, unless SetEchoLevel(LogLevel::Info) asks for every line (--verbose).
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  int64_t frame = 0;  ///< Time::frameCount when the line was written.
};

class Debug {
public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Opens (appends to) the log file in this folder; creates the folder. Failure is logged once
  /// and the log goes on without a file.
  static void SetLogFolder(const std::string& folder);
  /// Stops writing to stderr (the record and the file go on). Used by quiet test runs.
  static void SetEcho(bool toStderr);
  /// The least level written to stderr: Warning by default, Info for every line.
  static void SetEchoLevel(LogLevel least);

  /// Copy of the lines since the last ClearRecord(), the latest 1,000 at most (the log file keeps
  /// every line).
  static std::vector<LogEntry> Record();
  static void ClearRecord();
  /// Warning or Error lines written since the last ClearRecord(), the ones the record dropped
  /// included (0 for Info).
  static int CountOf(LogLevel level);
  /// True when some recorded line contains this text.
  static bool Contains(std::string_view text);
  /// How many recorded lines contain this text.
  static int Count(std::string_view text);

  static const char* LevelName(LogLevel level);
};

}  // namespace sf
