#pragma once
// Keys the game reads. Names are what input scripts and the README use ("left shift", "e", "1").
#include <optional>
#include <string>
#include <string_view>

namespace sf {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// "left shift" for KeyCode::LeftShift, "e" for KeyCode::E, "1" for KeyCode::Alpha1.
std::string_view KeyName(KeyCode key);
/// The key of a name (case-insensitive), or nothing for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace sf
