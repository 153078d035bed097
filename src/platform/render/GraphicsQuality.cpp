#include "platform/render/GraphicsQuality.h"

#include <algorithm>

namespace sf {

void GraphicsQuality::SetLevel(int level) { level_ = std::clamp(level, kLowest, kHighest); }

QualitySettings GraphicsQuality::ForLevel(int level) {
  // Each step up costs more pixels, sharper or further shadows, and a longer view; the top level
  // renders above window size so edges come out smoothed when scaled down.
  static constexpr QualitySettings kLevels[] = {
      {0.50f, 0, 0.f, 120.f},    {0.67f, 0, 0.f, 180.f},     {0.80f, 1024, 30.f, 240.f},
      {0.90f, 1024, 40.f, 320.f}, {1.00f, 2048, 60.f, 500.f}, {1.25f, 4096, 80.f, 800.f},
  };
  return kLevels[std::clamp(level, kLowest, kHighest)];
}

}  // namespace sf
