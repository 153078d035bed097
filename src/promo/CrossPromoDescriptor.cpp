/*
 * Turns descriptor text into a checked list of apps, all or nothing. parseResponse() checks the
 * root, version and list first, then passes each entry to parseItem(), which relies on TextField()
 * for the type checks.
 */
#include "promo/CrossPromoDescriptor.h"

#include <cmath>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/store/JsonValue.h"

namespace promo {

namespace {

// A text field, or "" when the key is absent; false for a field of another type.
bool TextField(const sf::JsonValue& node, const char* key, std::string& out) {
  // A JSON null counts as an absent key; clearing `out` keeps an earlier value from showing
  // through.
  const sf::JsonValue* v = node.Find(key);
  if (!v || v->isNull()) {
    out.clear();
    return true;
  }
  if (!v->isString()) return false;
  out = v->asString();
  return true;
}

bool IntegerVersion(const sf::JsonValue& root, int& out) {
  const sf::JsonValue* v = root.Find("Version");
  if (!v || !v->isNumber()) return false;
  const double d = v->asNumber();
  // 3.0 passes and 3.5 does not. The range is checked before the cast, because converting a double
  // that does not fit an int is undefined behaviour.
  if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(d);
  return true;
}

}  // namespace

bool CrossPromoDescriptor::parseItem(const sf::JsonValue& node, AppItem& out) {
  if (!node.isObject()) return false;
  return TextField(node, "AppTitle", out.AppTitle) && TextField(node, "IconUrl", out.IconUrl) &&
         TextField(node, "Id", out.Id);
}

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::parseResponse(const std::string& json,
                                                                        const std::string& ownId,
                                                                        const std::string& logPrefix) {
  std::string error;
  std::optional<sf::JsonValue> root = sf::JsonValue::Parse(json, error);
  CrossPromoDescriptor desc;
  // `list` points into `root`, so `root` has to stay alive until the loop is done.
  const sf::JsonValue* list = root && root->isObject() ? root->Find(kListKey) : nullptr;
  bool ok = root && root->isObject() && IntegerVersion(*root, desc.Version) && list && list->isArray();
  if (ok) {
    for (const sf::JsonValue& node : list->items()) {
      AppItem item;
      // One malformed entry rejects the whole descriptor, including the entries already collected.
      // The running app's own entry is checked too, since it is dropped only afterwards.
      if (!parseItem(node, item)) {
        ok = false;
        break;
      }
      if (item.Id == ownId) continue;  // never promote the game to itself
      desc.Items.push_back(std::move(item));
    }
  }
  if (!ok) {
    sf::Debug::LogError(logPrefix + "Json parse error");
    return std::nullopt;
  }
  return desc;
}

}  // namespace promo
