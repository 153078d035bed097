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
    for (size_t i = 0; i < list->items().size() && i < data.packs.size(); ++i) {
      const JsonValue& entry = list->items()[i];
      const std::string where = "packs[" + std::to_string(i) + "]";
      StorePack pack = data.packs[i];
      reader.String(entry, "name", pack.name, where);
      int videos = pack.videos, coins = pack.coins;
      if (reader.Int(entry, "videos", videos, where)) {
        if (videos >= 1 && videos <= kMaxVideos) pack.videos = videos;
        else reader.Problem(where + ".videos", std::to_string(videos) + " is outside 1.." + std::to_string(kMaxVideos) +
                                                   "; " + std::to_string(pack.videos) + " is used");
      }
      if (reader.Int(entry, "coins", coins, where)) {
        if (coins >= 1 && coins <= kMaxCoins) pack.coins = coins;
        else reader.Problem(where + ".coins", std::to_string(coins) + " is outside 1.." + std::to_string(kMaxCoins) +
                                                  "; " + std::to_string(pack.coins) + " is used");
      }
      data.packs[i] = pack;
    }
  }
  reader.Report();
  return data;
}

}  // namespace content
