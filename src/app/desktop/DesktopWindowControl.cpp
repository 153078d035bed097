/*
 * Hands display settings to the open window and the frame pacing, and is the current window
 * control from construction on.
 */
#include "app/desktop/DesktopWindowControl.h"

#include "app/desktop/DesktopApp.h"
#include "app/desktop/Window.h"

namespace sf::desktop {

DesktopWindowControl::DesktopWindowControl(DesktopApp& app) : app_(app) { WindowControl::SetCurrent(this); }

DesktopWindowControl::~DesktopWindowControl() {
  // A control installed later stays in place.
  if (WindowControl::Current() == this) WindowControl::SetCurrent(nullptr);
}

void DesktopWindowControl::Apply(const DisplayMode& mode) {
  Window& w = app_.GetWindow();
  if (!w.IsOpen()) return;
  // Only borderless to borderless is skipped; the other modes may bring a new size.
  if (mode.mode != w.Mode() || mode.mode != WindowMode::Borderless) w.SetMode(mode.mode, mode.width, mode.height);
  w.SetVsync(mode.vsync);
  app_.SetFrameRateCap(mode.frameRateCap);
}

}  // namespace sf::desktop
