/*
 * Works out one scale and offset per window size, then converts points both ways with them.
 */
#include "app/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DesignRect.h"

namespace sf::desktop {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
  Letterbox box;
  box.windowWidth = windowWidth;
  box.windowHeight = windowHeight;
  const float w = static_cast<float>(std::max(windowWidth, 0));
  const float h = static_cast<float>(std::max(windowHeight, 0));
  // The tighter side decides: 1920 x 1200 gives min(1.5, 1.67) = 1.5, so a 1920 x 1080 picture
  // with offsetY 60.
  box.scale = std::min(w / DesignRect::kFrameWidth, h / DesignRect::kFrameHeight);
  // Whole pixels, so the picture's edges do not blur into the bars.
  box.width = std::round(DesignRect::kFrameWidth * box.scale);
  box.height = std::round(DesignRect::kFrameHeight * box.scale);
  box.offsetX = std::floor((w - box.width) * 0.5f);
  box.offsetY = std::floor((h - box.height) * 0.5f);
  return box;
}

glm::vec2 Letterbox::DesignToWindow(glm::vec2 design) const {
  return {offsetX + design.x * scale, offsetY + design.y * scale};
}

glm::vec2 Letterbox::WindowToDesign(glm::vec2 window) const {
  // An empty picture would mean dividing by zero; this point lies outside the design frame
  // instead.
  if (scale <= 0.f) return {-1.f, -1.f};
  return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
}

}  // namespace sf::desktop
