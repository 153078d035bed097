#pragma once
// Opening a web address in the player's browser or store app.
//
// The opener is the command named by $SHIFTFORM_OPENER, else xdg-open. It is started directly
// with the address as its single argument - never through a shell - so nothing in an address
// (spaces, quotes, ';', '&', '$(...)') can run a command. Only http and https addresses are
// opened, and none with a line break or another control character: an address that comes partly
// from downloaded data must not reach local files, other handlers, or a line-based opener as two
// lines. Each opener is collected as soon as it exits. A replay of a recorded session starts no
// opener (NetworkTape): the address counts as opened, as it was in the session.
#include <string>
#include <utility>
#include <vector>

namespace sf {

class OpenAddress {
public:
  /// Starts the opener for `address` and returns at once. False (and a warning in the log) when
  /// the address is refused or the opener cannot be started.
  static bool Open(const std::string& address);

  /// `text` with every byte outside A-Z a-z 0-9 - . _ ~ written as %XX, for a query value.
  static std::string PercentEncode(const std::string& text);
  /// `base` with the query pairs appended ("?k=v&k2=v2", or "&..." when `base` has a query
  /// already); keys and values are percent-encoded.
  static std::string WithQuery(const std::string& base,
                               const std::vector<std::pair<std::string, std::string>>& query);

  /// Addresses handed to an opener since the last ClearOpened(), oldest first (tests).
  static std::vector<std::string> Opened();
  static void ClearOpened();
  /// Waits up to `timeoutMs` for the openers started so far to exit (tests); true when all did.
  static bool WaitForOpeners(int timeoutMs);
};

}  // namespace sf
