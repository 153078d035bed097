#pragma once
// The desktop's controls in one table: which keys, mouse control and game-controller inputs drive
// each of the game's keys, buttons and axes. The desktop input source reads it to turn devices
// into input, and the help screen reads it to tell the player, so the two cannot disagree.
//
// An action is what the game reads: a key by its name ("e", "escape", "up"), a named button
// ("Fire1", "Submit") or a named axis ("Horizontal", "Mouse X").
#include <string>
#include <vector>

namespace sf {

/// How one action is driven on the desktop.
struct InputBinding {
  enum class Kind { Key, Button, Axis };
  Kind kind = Kind::Key;                ///< what the action is
  std::string action;                   ///< key name, button name or axis name
  std::vector<std::string> keys;        ///< keyboard keys, by their lower-case names ("left ctrl")
  std::string mouse;                    ///< the mouse control in words, "" for none (drawn by code)
  std::vector<std::string> controller;  ///< controller buttons ("a", "dpup", "start") and triggers
                                        ///< ("left trigger", "right trigger"); sticks in words
};

class InputBindings {
public:
  /// Every binding of the desktop front end.
  static const std::vector<InputBinding>& Desktop();
  /// The binding of `action`, or nullptr when nothing drives it.
  static const InputBinding* Find(const std::string& action);
  /// The keyboard and mouse side for a player: "W A S D or the arrow keys", "Left Ctrl or the
  /// left mouse button"; "" when it has neither.
  static std::string KeyboardText(const std::string& action);
  /// The controller side for a player: "A", "left trigger", "left stick"; "" when it has none.
  static std::string ControllerText(const std::string& action);
  /// A control name for a player: "left ctrl" -> "Left Ctrl", "e" -> "E", "dpup" -> "D-pad up".
  static std::string DisplayName(const std::string& control);
};

}  // namespace sf
