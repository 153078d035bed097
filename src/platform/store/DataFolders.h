#pragma once
// Where the game keeps its files.
//   data folder:  $XDG_DATA_HOME/shiftform, else ~/.local/share/shiftform (prefs.db, caches, analytics)
//   state folder: $XDG_STATE_HOME/shiftform, else ~/.local/state/shiftform (shiftform.log)
// --data-dir DIR puts both in DIR.
#include <string>

namespace sf {

class DataFolders {
public:
  /// Picks the folders from the environment, or both from `overrideDir` when it is not empty.
  /// Creates them; a folder that cannot be created is logged and the game goes on (the
  /// preferences store then works in memory).
  static void Init(const std::string& overrideDir = "");
  /// The data folder, without a trailing slash. Init() runs on first use if nobody called it.
  static const std::string& Data();
  /// The state folder (logs), without a trailing slash.
  static const std::string& State();
  /// Data() + "/" + name.
  static std::string DataFile(const std::string& name);
  /// Deletes the temporary files ("NAME.tmp-XXXXXX", "NAME.part-XXXXXX") that a run killed in the
  /// middle of a write or a download left at the top of the data folder (or of `folder`, when
  /// given). Only files older than `minAgeSeconds` go, so a second copy of the game that is
  /// writing one right now keeps it. Returns how many were deleted; one log line says so when any
  /// were.
  static int RemoveStaleTempFiles(double minAgeSeconds = 120.0, const std::string& folder = "");

private:
  static inline std::string data_;
  static inline std::string state_;
  static inline bool ready_ = false;
};

}  // namespace sf
