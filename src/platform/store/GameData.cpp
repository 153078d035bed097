/*
 * Builds the list of candidate folders afresh on each call and probes it in order, so a changed
 * environment variable or working folder takes effect at the next lookup.
 */
#include "platform/store/GameData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sf {
namespace fs = std::filesystem;

std::vector<std::string> GameDataFolders() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("SHIFTFORM_DATA_DIR"); env && *env) dirs.emplace_back(env);

  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    fs::path exeDir = exe.parent_path();
    // Tidies the path as text only: with the game at /src/build/bin/game this gives /src/data,
    // whether or not that folder exists.
    dirs.push_back((exeDir / ".." / ".." / "data").lexically_normal().string());
    dirs.push_back((exeDir / "data").lexically_normal().string());
    dirs.push_back((exeDir / ".." / "share" / "shiftform").lexically_normal().string());
  }

  fs::path cwd = fs::current_path(ec);
  dirs.push_back(ec ? std::string("data") : (cwd / "data").string());
  return dirs;
}

std::string GameDataPath(const std::string& name) {
  for (const std::string& dir : GameDataFolders()) {
    fs::path candidate = fs::path(dir) / name;
    std::error_code ec;
    // The error_code form turns a folder that cannot be looked into into a miss, so the search
    // goes on instead of throwing.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string GameDataFolder() {
  const std::string deployment = GameDataPath("deployment.json");
  return deployment.empty() ? std::string() : fs::path(deployment).parent_path().string();
}

}  // namespace sf
