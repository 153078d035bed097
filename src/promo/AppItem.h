#pragma once
// One promoted app of a promotion descriptor. A key missing from the descriptor reads as "".
#include <string>

namespace promo {

struct AppItem {
  std::string AppTitle;  ///< the app's title (read, not shown)
  std::string IconUrl;   ///< address of the app's icon picture
  std::string Id;        ///< the app's store id (its package identifier)
};

}  // namespace promo
