#pragma once
// A rectangle in the UI design frame: 1280 x 720 pixels, origin at the top-left corner, y down.
// Front ends scale the design frame to the window, keeping its aspect.

namespace sf {

struct DesignRect {
  static constexpr float kFrameWidth = 1280.f;   ///< design frame width, pixels
  static constexpr float kFrameHeight = 720.f;   ///< design frame height, pixels

  float x = 0.f;       ///< left edge, design pixels from the frame's left
  float y = 0.f;       ///< top edge, design pixels from the frame's top
  float width = 0.f;   ///< design pixels
  float height = 0.f;  ///< design pixels

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  /// True when the point (design pixels) lies inside; the right and bottom edges are outside.
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  /// The whole design frame.
  static DesignRect Frame() { return {0.f, 0.f, kFrameWidth, kFrameHeight}; }
};

}  // namespace sf
