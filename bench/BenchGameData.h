#pragma once
// What a benchmark of the real scenes needs, as the game has it at start: a throwaway data
// folder with a fresh profile, the game's data files and its scenes registered. Everything is
// put back when it goes out of scope.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "platform/core/Time.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"

namespace bench {

class GameData {
public:
  explicit GameData(benchmark::State& state) {
    char tmpl[] = "/tmp/sf-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    sf::DataFolders::Init(dir_);
    if (!std::getenv("SHIFTFORM_DATA_DIR")) {
      const std::string data = FindDataFolder();
      if (data.empty()) {
        state.SkipWithError("no data/levels.json above the benchmark binary; set SHIFTFORM_DATA_DIR");
        return;
      }
      ::setenv("SHIFTFORM_DATA_DIR", data.c_str(), 1);
    }
    Preferences::DropInstanceForTests();
    sf::PreferencesStore::OpenShared(dir_ + "/prefs.db");
    content::RegisterGameScenes();
    ok_ = true;
  }
  ~GameData() {
    Preferences::DropInstanceForTests();
    sf::PreferencesStore::ResetShared();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
    sf::Time::setTimeScale(1.f);
    sf::Time::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  bool ok() const { return ok_; }
  const std::string& dir() const { return dir_; }

  /// The game's data folder: the first "data" folder holding levels.json above the binary.
  static std::string FindDataFolder() {
    std::error_code ec;
    std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !at.empty() && at != at.root_path(); at = at.parent_path())
      if (std::filesystem::exists(at / "data" / "levels.json", ec)) return (at / "data").string();
    return "";
  }

private:
  std::string dir_;
  bool ok_ = false;
};

}  // namespace bench
