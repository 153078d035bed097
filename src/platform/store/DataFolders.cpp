#include "platform/store/DataFolders.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Debug.h"

namespace sf {
namespace {

std::string FromXdg(const char* var, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(var);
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

}  // namespace sf
