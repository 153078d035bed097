#pragma once
// How the desktop front end opens its window.
#include <string>
#include <string_view>

#include "platform/services/WindowControl.h"

namespace sf::desktop {

struct DesktopOptions {
  std::string title = "Shiftform " SHIFTFORM_VERSION;
  int width = 1280;         ///< window client width, pixels (windowed)
  int height = 720;         ///< window client height, pixels (windowed)
  WindowMode mode = WindowMode::Windowed;
  bool vsync = true;        ///< wait for the display; when off, sf::Time::targetFrameRate paces frames
  int frameRateCap = 0;     ///< frames per second at most, vsync or not; 0 = none
  bool hidden = false;      ///< create the window hidden (tests that only read pixels back)

  /// Reads "WxH" (for example "1600x900") into width/height. Sizes below 64 or above 16384
  /// pixels, or text of another shape, leave the options unchanged and return false.
  bool ParseSize(std::string_view text);
  /// The window choices as the game's window control sees them.
  DisplayMode Display() const { return {mode, width, height, vsync, frameRateCap}; }
};

}  // namespace sf::desktop
