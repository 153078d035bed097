#pragma once
// The snake rig: tank steering (see TankSteering). Its clip player starts the clip "run" at start
// and nothing stops it (whether it loops is the clip's own setting); the rig's audio source is
// enabled while the snake is driven or turned and disabled otherwise.
#include "platform/core/Object.h"
#include "player/TankSteering.h"

namespace sf {
class AudioSource;
class ClipPlayer;
}  // namespace sf

class SnakeController : public sf::BehaviourOf<SnakeController, TankSteering> {
public:
  sf::Ref<sf::ClipPlayer> anim;      ///< of the same object, taken at start
  sf::Ref<sf::AudioSource> audsrc;   ///< of the same object, taken at start

  void Start() override;
  void Update() override;
};
