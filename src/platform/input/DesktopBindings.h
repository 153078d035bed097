#pragma once
// The default desktop bindings, in one table: which mouse button, keys and controller trigger
// hold each of the game's virtual buttons, which mouse button turns mouse motion into looking, and
// which controller buttons stand for which keys. The desktop input source reads it to make the
// input, the on-screen buttons and the tutorials read it to name the keys. The README's control
// table lists the same.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace sf {

enum class MouseButton { None = -1, Left = 0, Right = 1, Middle = 2 };
enum class Trigger { None, Left, Right };

struct ButtonBinding {
  const char* button;             ///< the virtual button ("Fire1")
  MouseButton mouse;              ///< mouse button that holds it (not over a UI element)
  std::vector<const char*> keys;  ///< keys that hold it, by their desktop names ("left ctrl")
  Trigger trigger;                ///< controller trigger that holds it
};

struct ControllerKeyBinding {
  const char* controllerButton;  ///< "a", "b", "x", "y", "start", ...
  KeyCode key;                   ///< the key it stands for
};

class DesktopBindings {
public:
  /// Held, it turns mouse motion into "Mouse X" / "Mouse Y" (so does a captured pointer).
  static constexpr MouseButton kLookButton = MouseButton::Right;

  static const std::vector<ButtonBinding>& Buttons();
  static const std::vector<ControllerKeyBinding>& ControllerKeys();
  /// The binding of `button`, or nullptr.
  static const ButtonBinding* Find(std::string_view button);

  /// The first key of `button` as an on-screen label ("Q"); "" when it has none.
  static std::string KeyLabel(std::string_view button);
  /// Everything on the keyboard and mouse that holds `button`, for a sentence:
  /// "Q, Left Alt or the middle mouse button".
  static std::string Describe(std::string_view button);
  /// "right mouse button", "left mouse button", ...
  static std::string MouseName(MouseButton b);
};

}  // namespace sf
