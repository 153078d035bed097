#pragma once
// What the ad SDKs know of the device's screen: its size in pixels, the width of its safe area
// (the part not covered by notches or rounded corners) and its density scale (pixels per
// density-independent pixel). The desktop front end sets these from its window; headless runs
// keep the defaults of a 1280 x 720 window at scale 1. Main thread only.
namespace sf {

class DeviceDisplay {
public:
  /// Screen width in pixels (1280 until set).
  static int widthPixels() { return width_; }
  /// Screen height in pixels (720 until set).
  static int heightPixels() { return height_; }
  /// Width of the safe area in pixels; 0 when the device reports none (then the whole width is
  /// usable). 1280 until set.
  static float safeAreaWidthPixels() { return safeAreaWidth_; }
  /// Pixels per density-independent pixel, always > 0 (1 until set).
  static float scale() { return scale_; }

  /// Sets the screen. Negative sizes are taken as 0; a scale of 0 or less (or not a number) is
  /// refused with a warning and the old scale kept, since every size in dp divides by it.
  static void Set(int widthPixels, int heightPixels, float safeAreaWidthPixels, float scale);
  /// Back to the 1280 x 720, scale 1 defaults (tests).
  static void Reset();

private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline float safeAreaWidth_ = 1280.f;
  static inline float scale_ = 1.f;
};

}  // namespace sf
