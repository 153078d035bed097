/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and bit
 * masks. Every lookup reads that table, so a name added through Define works at once in GetMask.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/core/Debug.h"

namespace sf {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    a[8] = "Player";
    a[9] = "Enemy";
    return a;
  }();
  return n;
}

}  // namespace

// Unnamed slots hold empty strings, so an empty name is refused; otherwise it would match the
// first unnamed slot.
int LayerMask::NameToLayer(const std::string& name) {
  const auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* name : names) {
    const int l = NameToLayer(name);
    if (l < 0) Debug::LogWarning(std::string("Layer '") + name + "' is not defined; it is left out of the mask.");
    else mask |= Bit(l);
  }
  return mask;
}

// Repeating a slot's present name succeeds: with the built-in table, Define(8, "Player") returns
// true and Define(8, "Boss") false.
bool LayerMask::Define(int layer, const std::string& name) {
  if (layer < 0 || layer > 31) return false;
  auto& slot = Names()[static_cast<size_t>(layer)];
  if (!slot.empty() && slot != name) return false;
  slot = name;
  return true;
}

}  // namespace sf
