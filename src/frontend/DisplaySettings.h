#pragma once
// The settings screen's "DISPLAY & SOUND" page: window mode, resolution, vsync and frame-rate cap
// (each a button that steps to the next choice and shows the one in use), and the master, music,
// effects and interface volumes (sliders).
//
// Every change is applied at once (the window through the platform's window control, the volumes
// in the listener and the sound manager) and stored in DeviceOptions for the next start.
// The page shows what is in force when it opens, so the music off button of the settings
// screen shows here as a silent music slider.
#include <array>

#include "frontend/MenuScreen.h"

namespace sf {
class Slider;
class Text;
}  // namespace sf

class DisplaySettings : public sf::BehaviourOf<DisplaySettings, MenuScreen> {
public:
  sf::Ref<sf::Text> windowModeText;    ///< on the window-mode button: "WINDOWED", ...
  sf::Ref<sf::Text> resolutionText;    ///< on the resolution button: "1600 x 900"
  sf::Ref<sf::Text> vsyncText;         ///< on the vsync button: "ON" or "OFF"
  sf::Ref<sf::Text> frameRateCapText;  ///< on the cap button: "NONE" or "60 FPS"
  /// Volume sliders 0..1: master, music, effects, interface.
  std::array<sf::Ref<sf::Slider>, 4> volumeSliders;

  /// Shows the choices in force.
  void OnEnable() override;

  /// Windowed, full screen, borderless, then windowed again.
  void NextWindowMode();
  /// The next resolution of DeviceOptions::kResolutions (after the one in use, or the first).
  void NextResolution();
  void ToggleVsync();
  /// The next cap of DeviceOptions::kFrameRateCaps.
  void NextFrameRateCap();
  /// A volume slider moved: the four volumes follow the sliders.
  void SetVolumes();

  static void RegisterMethods(sf::Methods<DisplaySettings>& m);

private:
  /// Applies and stores the display choices, then shows them.
  void CommitDisplay();
  void ShowDisplay();
};
