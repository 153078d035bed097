#pragma once
// The water overlay of a rig, set by the scene: shown while the rig is in trigger contact with a
// volume tagged "waterplane" (again at every step of the contact), hidden when such a volume is
// left. With two volumes touched, leaving one hides the overlay until the next step's contact
// with the other shows it again. Other volumes change nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class GameObject;
}

class underwatereffect : public sf::BehaviourOf<underwatereffect> {
public:
  sf::Ref<sf::GameObject> UnderWaterEffect;  ///< the overlay; none: nothing is shown

  static constexpr const char* kWaterTag = "waterplane";

  void OnTriggerStay(sf::Collider* other) override;
  void OnTriggerExit(sf::Collider* other) override;
};
