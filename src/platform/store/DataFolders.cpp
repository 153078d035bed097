/*
 * Settles the data and state folders from the environment or an override, creates them and hands
 * out their paths. The getters run Init themselves when nobody has, so an override must be given
 * before the first path is asked for, or earlier callers will have used the default folders. A
 * separate sweep deletes temporary files left by interrupted writes.
 */
#include "platform/store/DataFolders.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Debug.h"

namespace sf {
namespace {

std::string FromXdg(const char* var, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(var);
  // A relative or empty value is ignored, as the XDG rules ask. With HOME=/home/me and
  // XDG_DATA_HOME unset, the data folder becomes /home/me/.local/share/shiftform; without HOME it
  // lies under the working directory.
  if (xdg && *xdg == '/') return std::string(xdg) + "/shiftform";
  const char* home = std::getenv("HOME");
  std::string base = (home && *home) ? home : ".";
  return base + "/" + fallbackUnderHome + "/shiftform";
}

void MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Debug::LogError("Cannot create folder " + path + ": " + ec.message() + ". Saved data stays in memory this run.");
}

}  // namespace

void DataFolders::Init(const std::string& overrideDir) {
  if (!overrideDir.empty()) {
    data_ = state_ = overrideDir;
  } else {
    data_ = FromXdg("XDG_DATA_HOME", ".local/share");
    state_ = FromXdg("XDG_STATE_HOME", ".local/state");
  }
  while (data_.size() > 1 && data_.back() == '/') data_.pop_back();
  while (state_.size() > 1 && state_.back() == '/') state_.pop_back();
  MakeFolder(data_);
  if (state_ != data_) MakeFolder(state_);
  ready_ = true;
}

const std::string& DataFolders::Data() {
  if (!ready_) Init();
  return data_;
}

const std::string& DataFolders::State() {
  if (!ready_) Init();
  return state_;
}

std::string DataFolders::DataFile(const std::string& name) { return Data() + "/" + name; }

namespace {
// The names mkstemp() gives our temporary files: a marker and six random letters or digits.
bool IsTempName(const std::string& name) {
  for (const char* marker : {".tmp-", ".part-"}) {
    const size_t at = name.rfind(marker);
    // "prefs.db.tmp-a1B2c3" matches, while ".tmp-a1B2c3" has no name before the marker and
    // "prefs.db.tmp-a1B2" has too short a tail.
    if (at == std::string::npos || at == 0) continue;
    const std::string tail = name.substr(at + std::char_traits<char>::length(marker));
    if (tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isalnum(c); }))
      return true;
  }
  return false;
}
}  // namespace

int DataFolders::RemoveStaleTempFiles(double minAgeSeconds, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string& where = folder.empty() ? Data() : folder;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  // A folder that cannot be opened sets ec and ends the loop before its first step. Errors of
  // single files go to fileEc, so one unreadable file does not stop the sweep.
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || !IsTempName(it->path().filename().string())) continue;
    const auto written = it->last_write_time(fileEc);
    // With the default of 120, a file written 30 s ago stays and one written 300 s ago goes; a
    // file whose time cannot be read stays too.
    if (fileEc || std::chrono::duration<double>(now - written).count() < minAgeSeconds) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  if (removed > 0)
    Debug::Log("Removed " + std::to_string(removed) + " temporary file(s) that an earlier run left in " + where +
               " when it ended in the middle of a write.");
  return removed;
}

}  // namespace sf
