#pragma once
// How the window opens: the player's stored choices, with the command line winning for this run
// (--windowed, --fullscreen, --size), and a benchmark measuring the game rather than the display.
#include "app/CommandLine.h"
#include "app/desktop/DesktopOptions.h"

namespace sf::desktop {

/// The window of this run from the `stored` choices and the command line `o`. The stored choices
/// themselves are not changed.
DesktopOptions DesktopStartOptions(const DisplayMode& stored, const app::Options& o);

}  // namespace sf::desktop
