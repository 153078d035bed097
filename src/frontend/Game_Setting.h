#pragma once
// The settings panel: graphics quality (low, medium, high with a check mark on the one in use),
// the overall volume slider, music on and off, and the rate and privacy links.
//
// Quality buttons map to the engine's levels 3, 4 and 5. The panel sets high (5) each time it
// first starts in a scene; the main menu sets 4 each time it starts.
//
// The volume lives in the audio listener. Moving the slider stores it under "sound" (without a
// flush: it reaches the disk with the next save of the preferences, or when the game closes); a
// panel that starts later in the same run takes the stored volume back, but only once the
// player has moved a slider in this run - before that the slider's scene value applies.
//
// The music choice is not stored: it lasts for the run.
#include <array>
#include <string>

#include "frontend/MenuScreen.h"

namespace sf {
class Slider;
}

class Game_Setting : public sf::BehaviourOf<Game_Setting, MenuScreen> {
public:
  /// Preferences key of the last volume set with the slider (float, 0..1).
  static constexpr const char* kSoundKey = "sound";
  /// Quality levels of the low, medium and high buttons.
  static constexpr std::array<int, 3> kQualityLevels{3, 4, 5};

  /// True once the player has moved the volume slider in this run of the game.
  static inline bool changeaccur = false;

  sf::Ref<sf::Slider> soundBar;                   ///< the volume slider, 0..1
  std::array<sf::Ref<sf::GameObject>, 3> checkedd;  ///< check marks of low, medium, high

  /// Quality high, then the volume from the stored value (after a slider move this run) or from
  /// the slider.
  void Start() override;

  /// "btnLow", "btnMid", "btnHigh": that quality and its check mark; "OnMusic": music and
  /// interface sounds at full volume; "OffMusic": music silent, interface sounds at full volume;
  /// any other name: nothing.
  void btnclick(const std::string& name);
  /// The slider moved: the listener's volume follows it and is stored under "sound".
  void SetVolume();

  static void RegisterMethods(sf::Methods<Game_Setting>& m);
};
