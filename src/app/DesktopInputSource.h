#pragma once
// The desktop bindings: keyboard, mouse and game controller turned into the game's keys, virtual
// axes and buttons. The keys and buttons come from the binding table (platform/input/
// InputBindings), which the help screen shows; the list is also in the README.
//
//   "Horizontal"        A / D, Left / Right arrows, left stick x
//   "Vertical"          W / S, Up / Down arrows, left stick y
//   "Mouse X" / "Mouse Y"  mouse motion while the right button is held or the pointer is captured,
//                        right stick
//   "Mouse ScrollWheel" mouse wheel (0.1 a notch)
//   "Fire1"             left mouse button (not over a UI element), Left Ctrl, right trigger
//   "Fire2"             right mouse button, Left Alt, left trigger
//   keys                as pressed; controller A = E (transform), Y = T (land), X = C (camera),
//                        B = 1 (weapon), Start = Escape, d-pad = arrow keys
//   "Submit" / "Cancel" Enter / Escape, controller A / B (menus: press, back)
#include "app/desktop/InputSnapshot.h"
#include "platform/input/Input.h"

namespace sf {
class World;
}

namespace sf::app {

class DesktopInputSource : public InputSource {
public:
  /// `snapshot` is read at every poll; `world` decides whether the pointer is over the UI.
  DesktopInputSource(const desktop::InputSnapshot& snapshot, World& world) : snapshot_(snapshot), world_(world) {}
  void Poll(InputFrame& frame) override;

  /// Mouse counts to "Mouse X"/"Mouse Y" units.
  static constexpr float kMouseScale = 0.1f;
  /// Right-stick deflection to "Mouse X"/"Mouse Y" units per frame.
  static constexpr float kStickLook = 1.5f;

private:
  const desktop::InputSnapshot& snapshot_;
  World& world_;
};

}  // namespace sf::app
