#pragma once
// The game's window control on the desktop: the settings page's choices reach the SDL window
// and the frame pacing of the front end.
#include "platform/services/WindowControl.h"

namespace sf::desktop {

class DesktopApp;

class DesktopWindowControl : public WindowControl {
public:
  /// Installs itself as WindowControl::Current() for `app`'s window until destroyed.
  explicit DesktopWindowControl(DesktopApp& app);
  ~DesktopWindowControl() override;
  DesktopWindowControl(const DesktopWindowControl&) = delete;
  DesktopWindowControl& operator=(const DesktopWindowControl&) = delete;

  void Apply(const DisplayMode& mode) override;

private:
  DesktopApp& app_;
};

}  // namespace sf::desktop
