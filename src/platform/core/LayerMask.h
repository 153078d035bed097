#pragma once
// Named layers (0..31) and masks of them. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Player", 9 "Enemy"; more can be named.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace sf {

class LayerMask {
public:
  /// Layer number of a name, or -1 when no layer has it.
  static int NameToLayer(const std::string& name);
  /// Name of a layer number, or "" when unnamed.
  static std::string LayerToName(int layer);
  /// Mask with the bits of every named layer set (unknown names are logged and skipped).
  static uint32_t GetMask(std::initializer_list<const char*> names);
  /// Names a free layer slot; false when the slot is taken by another name or out of range.
  static bool Define(int layer, const std::string& name);

  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace sf
