#include "platform/core/Debug.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/core/Time.h"

namespace sf {
namespace {

// Worker threads (web fetches, simulated SDK callbacks) may log too, so the record is locked.
struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> record;
  int warnings = 0, errors = 0;  // since ClearRecord(), however many lines the record dropped
  std::ofstream file;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Warning;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging from static destructors stays safe
  return *state;
}

// The file keeps every line; the record in memory only the latest, so that an hour of play (some
// 7,000 lines, most of them the names of what shots hit) does not grow the heap all along.
constexpr size_t kMaxRecord = 1000;

}  // namespace

const char* Debug::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogEntry entry{level, std::string(text), Time::frameCount()};
  const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
  if (s.echo && level >= s.echoLevel) std::fprintf(stderr, "%s%s\n", prefix, entry.text.c_str());
  if (s.file.is_open()) {
    s.file << "[" << entry.frame << "] " << prefix << entry.text << '\n';
    s.file.flush();
  }
  s.warnings += level == LogLevel::Warning;
  s.errors += level == LogLevel::Error;
  s.record.push_back(std::move(entry));
  if (s.record.size() > kMaxRecord) s.record.pop_front();
}

void Debug::SetLogFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string path = folder + "/shiftform.log";
  {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.open(path, std::ios::app);
    if (s.file.is_open()) return;
  }
  LogWarning("Log file " + path + " cannot be opened; logging to stderr only. Check that the state folder is writable.");
}

void Debug::SetEcho(bool toStderr) {
  std::lock_guard lock(State().mutex);
  State().echo = toStderr;
}

void Debug::SetEchoLevel(LogLevel least) {
  std::lock_guard lock(State().mutex);
  State().echoLevel = least;
}

std::vector<LogEntry> Debug::Record() {
  std::lock_guard lock(State().mutex);
  return {State().record.begin(), State().record.end()};
}

void Debug::ClearRecord() {
  std::lock_guard lock(State().mutex);
  State().record.clear();
  State().warnings = State().errors = 0;
}

int Debug::CountOf(LogLevel level) {
  std::lock_guard lock(State().mutex);
  return level == LogLevel::Warning ? State().warnings : level == LogLevel::Error ? State().errors : 0;
}

bool Debug::Contains(std::string_view text) { return Count(text) > 0; }

int Debug::Count(std::string_view text) {
  std::lock_guard lock(State().mutex);
  int n = 0;
  for (const LogEntry& e : State().record)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace sf
