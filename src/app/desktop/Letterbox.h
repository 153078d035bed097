#pragma once
// Fits the 1280 x 720 design frame into a window, keeping its aspect: the picture is centred and
// the rest of the window is left as black bars.
#include <glm/glm.hpp>

namespace sf::desktop {

struct Letterbox {
  float scale = 1.f;      ///< window pixels per design pixel
  float offsetX = 0.f;    ///< window pixels from the window's left to the picture
  float offsetY = 0.f;    ///< window pixels from the window's top to the picture
  float width = 1280.f;   ///< picture width, window pixels
  float height = 720.f;   ///< picture height, window pixels
  int windowWidth = 1280;  ///< the window it was fitted to, pixels
  int windowHeight = 720;  ///< the window it was fitted to, pixels

  /// The fit for a window of this size (pixels). A zero-sized window gives a zero-sized picture.
  static Letterbox Fit(int windowWidth, int windowHeight);
  /// Window pixels (origin top-left) of a design-frame point.
  glm::vec2 DesignToWindow(glm::vec2 design) const;
  /// Design-frame point of a window pixel position; outside 0..1280 x 0..720 on the bars.
  glm::vec2 WindowToDesign(glm::vec2 window) const;
};

}  // namespace sf::desktop
