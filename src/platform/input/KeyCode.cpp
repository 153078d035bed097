/*
 * Converts between key codes and their lower-case names through one table indexed by the enum's
 * value.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace sf {
namespace {

constexpr int kCount = static_cast<int>(KeyCode::Count);

// The order must match KeyCode entry for entry: LeftShift is 42 and "left shift" sits at index 42.
// A name inserted in only one of them shifts the later keys.
const std::array<std::string_view, kCount>& Names() {
  static const std::array<std::string_view, kCount> names = {
      "none",
      "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
      "u", "v", "w", "x", "y", "z",
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "space", "return", "escape", "tab", "backspace",
      "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
      "up", "down", "left", "right",
      "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
  };
  return names;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kCount ? Names()[static_cast<size_t>(i)] : "none";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // Starting at 1 skips "none", so that word gives nullopt like an unknown name.
  for (int i = 1; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == lower) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace sf
