#pragma once
// The store's three coin packs, read from data/store.json: how many finished videos each needs
// and how many coins it pays. A missing or broken file, or a value out of range, keeps the
// built-in pack with one log line naming the file, the place and the range.
#include <array>
#include <string>

namespace content {

struct StorePack {
  std::string name;  ///< shown on the pack's card
  int videos = 1;    ///< finished videos needed, 1..100
  int coins = 1;     ///< coins paid, 1..1,000,000
};

struct StoreData {
  static constexpr const char* kFile = "store.json";
  static constexpr int kMaxVideos = 100;
  static constexpr int kMaxCoins = 1000000;

  std::array<StorePack, 3> packs{{{"HANDFUL", 3, 500}, {"SACK", 5, 1000}, {"CHEST", 8, 2000}}};

  /// Reads `path`, or the game's data/store.json when it is empty.
  static StoreData Load(const std::string& path = "");
};

}  // namespace content
