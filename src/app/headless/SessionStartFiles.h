#pragma once
// The data folder's files that earlier runs fetched from the network and a session starts from:
// the remote settings cache and the promotion cards' cached descriptors and icons. A recorded
// session keeps them (NetworkTape "file" lines), so that its replay, on a fresh folder, starts
// from the same caches: a card shown from its cache at once is shown at once in the replay too.
//
// Only these names are ever written, and only into a fresh temporary data folder: a recording
// never overwrites the files of whoever replays it.
#include <string>

namespace sf::app {

class SessionStartFiles {
public:
  /// True for the names kept: "remote_settings.json", a card's descriptor file, a card's icon
  /// (its prefix, a number, ".png").
  static bool IsKept(const std::string& name);
  /// Records every kept file the data folder holds now (the session is being recorded).
  static void Record();
  /// Writes the replay's recorded start files into the data folder, which must be a fresh
  /// temporary one (`freshFolder`); otherwise says in the log that they were left out. A name
  /// that is not kept is logged and skipped.
  static void Restore(bool freshFolder);
};

}  // namespace sf::app
