#pragma once
// The second dog rig: tank steering (see TankSteering), and the animator's bool "isrun" set while the rig
// is driven or turned.
// Afterwards, in the same frame, held I raises the rig and held M lowers it at 15 units per second
// (I wins when both are held); the position is set directly, and while either key is held the
// drive adds no fall, so the speed is exactly that. On release gravity takes over.
#include "platform/core/Object.h"
#include "player/TankSteering.h"

namespace sf {
class Animator;
}

class DogControler2 : public sf::BehaviourOf<DogControler2, TankSteering> {
public:
  sf::Ref<sf::Animator> anim;  ///< of the same object, taken at start

  void Start() override;
  void Update() override;
};
