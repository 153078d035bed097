/*
 * Turns each event into one JSON line, keeps a copy in memory and appends the line to a file.
 * LogEvent does the whole job: it stamps the event and builds the line before taking the lock,
 * then records and writes under it, so lines from several threads go out whole and in the same
 * order as the record. The paused flag is atomic because it is read before that lock is taken.
 */
#include "platform/services/Analytics.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/store/DataFolders.h"

namespace sf {
namespace {

constexpr size_t kMaxRecorded = 10000;

struct State {
  std::mutex m;
  std::vector<AnalyticsEvent> recorded;
  bool failing = false;  // the last write failed; log again only once it worked
  std::atomic<bool> paused{false};
};

State& S() {
  static State s;
  return s;
}

std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  // The count since the epoch modulo 1000 leaves the part below a second: 1738324800123 ms gives
  // 123, printed as ".123".
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  ::gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

std::string Analytics::FilePath() { return DataFolders::DataFile("analytics.jsonl"); }

std::string Analytics::ToJsonLine(const AnalyticsEvent& e) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : e.values)
    std::visit([&values, &key = key](const auto& v) { values[key] = v; }, value);
  // ordered_json keeps insertion order, so the fields come out as listed here; a value key given
  // twice keeps its first place and its last value.
  nlohmann::ordered_json line = {{"name", e.name}, {"values", values}, {"time", e.utcTime}, {"gameTime", e.gameTime}};
  // Replace, not throw, on text that is not UTF-8: an event must never take the game down.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::SetPaused(bool paused) { S().paused = paused; }

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsField>& values) {
  if (S().paused) return;
  AnalyticsEvent e;
  e.name = name;
  for (const auto& f : values) e.values.emplace_back(f.key, f.value);
  e.utcTime = UtcNow();
  e.gameTime = Time::unscaledTime();
  std::string line = ToJsonLine(e) + "\n";
  std::string path = FilePath();

  std::lock_guard lock(S().m);
  // Dropping the oldest first keeps the size at 10000 after the push; its line stays in the file.
  if (S().recorded.size() >= kMaxRecorded) S().recorded.erase(S().recorded.begin());
  S().recorded.push_back(std::move(e));
  std::FILE* f = std::fopen(path.c_str(), "a");
  bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
  // Buffered text may only reach the disk on closing, so a failing fclose counts as a failed write
  // too.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && !S().failing)
    Debug::LogError("Analytics event \"" + name + "\" not saved to " + path + ": " + std::strerror(errno) +
                    ". Later events are tried again.");
  S().failing = !ok;
}

std::vector<AnalyticsEvent> Analytics::Recorded() {
  std::lock_guard lock(S().m);
  return S().recorded;
}

void Analytics::ClearRecord() {
  std::lock_guard lock(S().m);
  S().recorded.clear();
  S().failing = false;
}

}  // namespace sf
