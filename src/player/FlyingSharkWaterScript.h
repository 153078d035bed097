#pragma once
// The water overlay of a rig that can dive: while the rig is in trigger contact with a volume
// tagged "waterplane" the overlay is shown (again at every step of the contact), and when such a
// volume is left it is hidden. With two volumes touched, leaving one hides the overlay until the
// next step's contact with the other shows it again. Other volumes change nothing.
//
// The overlay is the first child of the object tagged "Canvas", found at start. A scene without
// such an object (or whose "Canvas" has no child) is reported once; the rig then has no overlay.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class GameObject;
}

class FlyingSharkWaterScript : public sf::BehaviourOf<FlyingSharkWaterScript> {
public:
  sf::Ref<sf::GameObject> waterLayer1;  ///< the overlay, found at start

  static constexpr const char* kWaterTag = "waterplane";

  void Start() override;
  void OnTriggerStay(sf::Collider* other) override;
  void OnTriggerExit(sf::Collider* other) override;
};
