#pragma once
// Shared by the fuzz harnesses: a quiet log, a scratch folder for readers that take a file path,
// and the game's shipped data found from the source tree.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Debug.h"

namespace fuzz {

/// Runs once per process: keeps log lines off stderr (they would slow every run to a crawl) and
/// points the shipped-data lookup at the source tree's data/ folder.
inline void Setup() {
  static const bool done = [] {
    sf::Debug::SetEcho(false);
    setenv("SHIFTFORM_DATA_DIR", SHIFTFORM_SOURCE_DIR "/data", 0);
    return true;
  }();
  (void)done;
  // The record keeps up to 20000 lines; emptying it each run keeps memory flat over millions.
  sf::Debug::ClearRecord();
}

/// A folder of this process's own under the temporary folder, made on first use.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("shiftform-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

/// Writes the input to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchFolder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  return path;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
