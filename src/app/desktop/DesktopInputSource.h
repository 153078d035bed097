#pragma once
// The desktop input: keyboard, mouse, touch screen and game controller turned into the game's
// keys, virtual axes and buttons. The keys and buttons come from the binding table
// (platform/input/InputBindings), which the help screen and the on-screen labels show; the list
// is also in the README.
//
//   "Horizontal"        the table's keys in (-1, +1) pairs (A / D, Left / Right arrows), left stick x
//   "Vertical"          the table's keys in (-1, +1) pairs (S / W, Down / Up arrows), left stick y
//   "Mouse X" / "Mouse Y"  mouse motion while the look button is held or the pointer is captured
//                        (times the player's sensitivity), right stick; invert Y flips both
//   "Mouse ScrollWheel" mouse wheel (0.1 a notch)
//   virtual buttons     by the table: "Fire1", "Fire2", "Submit", "Cancel" (the mouse only when not
//                       over a UI element)
//   keys                the game's keys by the table (a rebound key drives its action, the old
//                       key no longer does), any other key as pressed; controller buttons by
//                       the table (A = E, Y = T, X = C, B = 1, Start = Escape, d-pad = arrows)
//
// Each frame it also reports the device the player used (InputFrame::device): a finger on the
// screen, else a key, mouse button, mouse motion or wheel, else a controller button, stick or
// trigger. While the controls page waits for a key (InputBindings::CapturingKey), the next key
// down goes to it and the keyboard drives nothing else until that key is let go.
#include <functional>
#include <set>
#include <string>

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
  /// The key the last Poll gave to the controls page's key capture, "" when none.
  const std::string& offeredKey() const { return offered_; }
  /// The device the player used in `snapshot`'s frame, or None.
  static InputDevice DeviceUsed(const desktop::InputSnapshot& snapshot);

  /// Mouse counts to "Mouse X"/"Mouse Y" units.
  static constexpr float kMouseScale = 0.1f;
  /// Right-stick deflection to "Mouse X"/"Mouse Y" units per frame.
  static constexpr float kStickLook = 1.5f;

private:
  void PollFrom(const desktop::InputSnapshot& snapshot, InputFrame& frame);

  const desktop::InputSnapshot& snapshot_;
  /// Keys handed to a key capture, ignored until they are let go (else the key would do its
  /// old job the moment the capture ends).
  std::set<std::string, std::less<>> swallowed_;
  std::string offered_;
  World& world_;
};

}  // namespace sf::app
