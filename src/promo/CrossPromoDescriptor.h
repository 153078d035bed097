#pragma once
// A parsed promotion descriptor: its version and the apps it promotes on this platform.
//
// The descriptor is JSON from the web:
//   {"Version": 3, "AppsList-Android": [{"AppTitle": "...", "IconUrl": "...", "Id": "..."}, ...]}
// (a list under "AppsList-iOS" may be there too; this build never reads it). The running app's
// own entry is dropped while parsing, so the apps after it move up one place: an app's place in
// Items is the index of its cached icon file.
#include <optional>
#include <string>
#include <vector>

#include "promo/AppItem.h"

namespace sf {
class JsonValue;
}

namespace promo {

class CrossPromoDescriptor {
public:
  /// The list key: "AppsList" followed by this platform's suffix.
  static constexpr const char* kListKey = "AppsList-Android";

  int Version = 0;            ///< descriptor version; a strictly higher one replaces the cache
  std::vector<AppItem> Items; ///< promoted apps in file order, the running app removed

  /// Parses a descriptor text. Anything that is not a descriptor (not JSON, no integer "Version",
  /// no list, an app that is not an object or has a non-text field) logs logPrefix + "Json parse
  /// error" as an error and gives none. `ownId` is the running app's package identifier.
  static std::optional<CrossPromoDescriptor> parseResponse(const std::string& json, const std::string& ownId,
                                                           const std::string& logPrefix);
  /// One app object; false when it is no object or a field is not a text.
  static bool parseItem(const sf::JsonValue& node, AppItem& out);
};

}  // namespace promo
