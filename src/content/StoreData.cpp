/*
 * Loads the coin packs by writing the file's values over the built-in ones. When the file cannot
 * be found or parsed, the built-in packs are returned untouched; otherwise entries are matched to
 * packs by position, not by name, and the reader's findings are reported once at the end.
 */
#include "content/StoreData.h"

#include "content/DataReader.h"
#include "platform/core/Debug.h"
#include "platform/store/GameData.h"

namespace content {

StoreData StoreData::Load(const std::string& path) {
  StoreData data;
  const std::string file = path.empty() ? sf::GameDataPath(kFile) : path;
  if (file.empty()) {
    sf::Debug::LogWarning(std::string(kFile) + " was not found with the game's data; the store uses its built-in packs.");
    return data;
  }
  std::string error;
  std::optional<sf::JsonValue> root = sf::JsonValue::ParseFile(file, error);
  if (!root) {
    sf::Debug::LogError(std::string(kFile) + ": " + error + "; the store uses its built-in packs.");
    return data;
  }
  DataReader reader(kFile);
  if (const JsonValue* list = reader.List(*root, "packs", "packs")) {
    if (list->items().size() != data.packs.size())
      reader.Problem("packs", "should list 3 packs, not " + std::to_string(list->items().size()) +
                                  "; the packs it lists are read in order");
    // Both lengths bound the loop: of five entries the last two are ignored, and with two entries
    // the third pack keeps its built-in values.
    for (size_t i = 0; i < list->items().size() && i < data.packs.size(); ++i) {
      const JsonValue& entry = list->items()[i];
      const std::string where = "packs[" + std::to_string(i) + "]";
      StorePack& pack = data.packs[i];
      reader.String(entry, "name", pack.name, where);
      reader.Int(entry, "videos", pack.videos, where, {1, kMaxVideos});
      reader.Int(entry, "coins", pack.coins, where, {1, kMaxCoins});
    }
  }
  reader.Report();
  return data;
}

}  // namespace content
