#pragma once
// The desktop's controls in one table: which keys, mouse control and game-controller inputs drive
// each of the game's keys, buttons and axes. The desktop input source reads it to turn devices
// into input, and the help screen reads it to tell the player, so the two cannot disagree.
//
// The keyboard keys can be changed at run time (the settings' controls page): Rebind() puts a key
// on an action and swaps it with whichever action had it, so no key ever drives two actions that
// the player can change; ResetToDefaults() brings the shipped table back. The mouse look options
// (sensitivity, invert Y) and the controller sticks' dead zone live here too, for the desktop
// input source to apply.
//
// An action is what the game reads: a key by its name ("e", "escape", "up"), a named button
// ("Fire1", "Submit") or a named axis ("Horizontal", "Mouse X"). The on-screen buttons and the
// tutorials name their keys from here too, and the README's control table lists the same.
#include <string>
#include <vector>

namespace sf {

enum class MouseButton { None = -1, Left = 0, Right = 1, Middle = 2 };

/// How one action is driven on the desktop.
struct InputBinding {
  enum class Kind { Key, Button, Axis };
  Kind kind = Kind::Key;                ///< what the action is
  std::string action;                   ///< key name, button name or axis name
  std::vector<std::string> keys;        ///< keyboard keys, by their lower-case names ("left ctrl");
                                        ///< an axis's come in pairs, the key for -1 then for +1
  std::string mouse;                    ///< an axis's mouse control in words, "" for none
  std::vector<std::string> controller;  ///< controller buttons ("a", "dpup", "start") and triggers
                                        ///< ("left trigger", "right trigger"); sticks in words
  MouseButton mouseButton = MouseButton::None;  ///< a button's mouse button (not over a UI element)
};

/// How the mouse and the sticks are read.
struct LookOptions {
  static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5.f;
  static constexpr float kMinDeadZone = 0.f, kMaxDeadZone = 0.6f;
  float mouseSensitivity = 1.f;  ///< factor on mouse motion for "Mouse X"/"Mouse Y", 0.1..5
  bool invertY = false;          ///< true: pushing the mouse or right stick up looks down
  float stickDeadZone = 0.15f;   ///< fraction of a stick's travel that reads as centred, 0..0.6
};

class InputBindings {
public:
  /// What Rebind() did.
  enum class RebindResult {
    Bound,     ///< the key is on the action now (and nowhere else it was swapped from)
    Swapped,   ///< the key was taken from another action, which got the action's old key
    Unchanged, ///< the action already had that key there
    Rejected,  ///< unknown action or slot, unknown key name, or a key kept for menus and the app
  };
  /// Held, it turns mouse motion into "Mouse X" / "Mouse Y" (so does a captured pointer). No
  /// button may share it, or every look would also press that button.
  static constexpr MouseButton kLookButton = MouseButton::Right;

  /// Every binding of the desktop front end, as the player has set them.
  static const std::vector<InputBinding>& Desktop();
  /// The shipped table.
  static const std::vector<InputBinding>& Defaults();
  /// Puts `key` (a key name, "g", "left ctrl") in place `slot` of `action`'s keys. When another
  /// place of the table holds `key`, that place gets the action's old key instead (`swappedWith`
  /// names its action). Keys kept for the menus and the app (Enter, Tab, the arrows, F3, F11,
  /// F12), the places that hold them and the menus' own actions ("Submit", "Cancel", "up",
  /// "down", "left", "right") are never rebound nor swapped.
  static RebindResult Rebind(const std::string& action, size_t slot, const std::string& key,
                             std::string* swappedWith = nullptr);
  /// True when `key` may be given to an action: a known key name that no menu or app control keeps.
  static bool IsRebindableKey(const std::string& key);
  /// The shipped keys again (the look options are left alone).
  static void ResetToDefaults();
  /// Key capture for the controls page: while it runs, the desktop input hands the next key
  /// that goes down to OfferKey() instead of to the game, and the page takes it with
  /// TakeCapturedKey() (once; "" while none came).
  static void BeginKeyCapture();
  static void EndKeyCapture();
  static bool CapturingKey();
  static void OfferKey(const std::string& key);
  static std::string TakeCapturedKey();
  /// The current look options, and setting them (values are clamped to their ranges).
  static const LookOptions& Look();
  static void SetLook(const LookOptions& options);
  /// The binding of `action`, or nullptr when nothing drives it.
  static const InputBinding* Find(const std::string& action);
  /// The keyboard and mouse side for a player: "W A S D or the arrow keys", "Left Ctrl or the
  /// left mouse button"; "" when it has neither.
  static std::string KeyboardText(const std::string& action);
  /// The controller side for a player: "A", "left trigger", "left stick"; "" when it has none.
  static std::string ControllerText(const std::string& action);
  /// A control name for a player: "left ctrl" -> "Left Ctrl", "e" -> "E", "dpup" -> "D-pad up".
  static std::string DisplayName(const std::string& control);
  /// The first key of `action` as an on-screen label ("Q"); "" when it has none.
  static std::string KeyLabel(const std::string& action);
  /// "left mouse button", "right mouse button", "middle mouse button"; "" for none.
  static std::string MouseName(MouseButton button);
};

}  // namespace sf
