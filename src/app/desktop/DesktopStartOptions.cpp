/*
 * Settles the window choices for one run in layers on a copy: stored values, then command line,
 * then the benchmark's needs, so a later layer wins.
 */
#include "app/desktop/DesktopStartOptions.h"

namespace sf::desktop {

DesktopOptions DesktopStartOptions(const DisplayMode& stored, const app::Options& o) {
  DesktopOptions d;
  d.mode = stored.mode;
  d.width = stored.width;
  d.height = stored.height;
  d.vsync = stored.vsync;
  d.frameRateCap = stored.frameRateCap;
  if (o.windowed) d.mode = WindowMode::Windowed;
  // Tested second, so fullscreen wins when both flags are set.
  if (o.fullscreen) d.mode = WindowMode::Fullscreen;
  if (o.sizeGiven) {
    d.width = o.width;
    d.height = o.height;
  }
  if (o.benchFrames > 0) {  // a benchmark measures the game, not the display
    d.vsync = false;
    d.frameRateCap = 0;
  }
  return d;
}

}  // namespace sf::desktop
