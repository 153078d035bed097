#pragma once
// How the desktop shows the simulated ad networks: banners as strips at their screen position,
// and a full-screen ad as an overlay with the network's name, the ad kind, the time left and its
// "Close" or "Skip" control. Drawn in the design frame on top of the game's UI.
#include "platform/ui/DesignRect.h"
#include "platform/ui/UiSystem.h"

namespace sf {
class UiDrawList;
}

namespace sf::app {

class AdOverlayView {
public:
  /// Where the full-screen ad's control sits, design pixels.
  static DesignRect ControlRect();
  /// Adds banners and the full-screen ad, if any, to `out`.
  static void Draw(UiDrawList& out);
  /// Gives the pointer to the full-screen ad: a press on its control closes or skips it, a press
  /// elsewhere on it is a tap on the ad. True when an ad took the pointer (the game's UI must not
  /// see it).
  static bool HandlePointer(const PointerInput& pointer);
};

}  // namespace sf::app
