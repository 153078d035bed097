#pragma once
// Locating the read-only files that ship with the game (data/*.json and the like).
//
// The folders are searched in this order; the first that holds the file wins:
//   1. $SHIFTFORM_DATA_DIR (when set and not empty)
//   2. <folder of the executable>/../../data   (a build folder inside the source tree)
//   3. <folder of the executable>/data         (a game unpacked into one folder)
//   4. <folder of the executable>/../share/shiftform   (installed: /usr/bin -> /usr/share/shiftform)
//   5. ./data                                  (started from the source tree)
#include <string>
#include <vector>

namespace sf {

/// The folders searched for game data, in search order (absolute where they could be made so).
std::vector<std::string> GameDataFolders();

/// Full path of the game data file `name` (a file name or a relative path such as
/// "deployment.json"), or an empty string when no searched folder holds it. The caller logs the
/// miss, naming GameDataFolders() so the player knows where to put the file.
std::string GameDataPath(const std::string& name);

/// The folder the game's data comes from: the first searched folder that holds
/// "deployment.json", or an empty string when none does.
std::string GameDataFolder();

}  // namespace sf
