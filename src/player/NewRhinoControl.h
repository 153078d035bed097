#pragma once
// The rhino rig: tank steering (see TankSteering), and the animator's bool "isrun" set while the rig
// is driven or turned.
#include "platform/core/Object.h"
#include "player/TankSteering.h"

namespace sf {
class Animator;
}

class NewRhinoControl : public sf::BehaviourOf<NewRhinoControl, TankSteering> {
public:
  sf::Ref<sf::Animator> anim;  ///< of the same object, taken at start

  void Start() override;
  void Update() override;
};
