/*
 * Checks and stores the screen values: sizes are clamped at 0, and the scale changes only if it
 * can serve as a divisor.
 */
#include "platform/services/DeviceDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"

namespace sf {

void DeviceDisplay::Set(int widthPixels, int heightPixels, float safeAreaWidthPixels, float scale) {
  width_ = std::max(0, widthPixels);
  height_ = std::max(0, heightPixels);
  // std::max alone would let infinity through; infinity and NaN become 0, which readers take as no
  // safe area reported.
  safeAreaWidth_ = std::isfinite(safeAreaWidthPixels) ? std::max(0.f, safeAreaWidthPixels) : 0.f;
  if (std::isfinite(scale) && scale > 0.f) {
    scale_ = scale;
  } else {
    Debug::LogWarning("DeviceDisplay: a display scale of " + std::to_string(scale) +
                      " cannot be used (it must be above 0); the scale stays " + std::to_string(scale_) + ".");
  }
}

void DeviceDisplay::Reset() {
  width_ = 1280;
  height_ = 720;
  safeAreaWidth_ = 1280.f;
  scale_ = 1.f;
}

}  // namespace sf
