#pragma once
// The settings screen, built on any menu-style canvas: the main menu's and the gameplay scene's
// (from its pause panel). Paths under the canvas:
//   SettingsPanel                 quality, volume, music, rate and privacy   (SettingsScreen.cpp)
//   SettingsPanel/btn_Display     opens the display and sound page
//   DisplayPanel                  window and volumes, its Back returns to SettingsPanel
//                                 (DisplayPage.cpp)
//   SettingsPanel/btn_Controls    opens the controls page
//   ControlsPanel                 keys, mouse and stick, its Back returns to SettingsPanel
//                                 (ControlsScreen.cpp)
#include <memory>

#include "frontend/MenuScreen.h"
#include "platform/audio/AudioClip.h"

namespace sf {
class GameObject;
}
class MenuPanelBuilder;

namespace content {

/// The click sounds of the screen that opens the settings (empty: silent buttons).
struct SettingsClicks {
  std::shared_ptr<const sf::AudioClip> buttonClicksound;
  std::shared_ptr<const sf::AudioClip> BtnClickClip;

  /// Gives a page's behaviour these sounds.
  void GiveTo(MenuScreen& screen) const {
    screen.buttonClicksound = buttonClicksound;
    screen.BtnClickClip = BtnClickClip;
  }
};

/// The settings screen "SettingsPanel" (inactive) and its display page under `ui`'s canvas; its
/// Back returns to `backTo` (when given).
sf::GameObject* BuildSettingsScreen(MenuPanelBuilder& ui, sf::GameObject* backTo, const SettingsClicks& clicks = {});
/// The display and sound page "DisplayPanel" (inactive); its Back returns to `settings`.
sf::GameObject* BuildDisplayPage(MenuPanelBuilder& ui, sf::GameObject* settings, const SettingsClicks& clicks);
/// The controls page "ControlsPanel" (inactive); its Back returns to `settings`.
sf::GameObject* BuildControlsScreen(MenuPanelBuilder& ui, sf::GameObject* settings, const SettingsClicks& clicks);

}  // namespace content
