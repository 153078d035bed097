#pragma once
// How the desktop front end opens its window.
#include <string>
#include <string_view>

namespace sf::desktop {

struct DesktopOptions {
  std::string title = "Shiftform " SHIFTFORM_VERSION;
  int width = 1280;         ///< window client width, pixels (windowed)
  int height = 720;         ///< window client height, pixels (windowed)
  bool fullscreen = false;  ///< desktop-sized borderless full screen
  bool vsync = true;        ///< wait for the display; when off, sf::Time::targetFrameRate paces frames
  bool hidden = false;      ///< create the window hidden (tests that only read pixels back)

  /// Reads "WxH" (for example "1600x900") into width/height. Sizes below 64 or above 16384
  /// pixels, or text of another shape, leave the options unchanged and return false.
  bool ParseSize(std::string_view text);
};

}  // namespace sf::desktop
