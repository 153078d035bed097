#pragma once
// The three wreck templates of a car smash, chosen by the hit car's colour tag, and the smash
// itself: switch the car off and put its wreck in its place.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

struct CarWrecks {
  sf::Ref<sf::GameObject> RedCarRagdoll;     ///< wreck for a car tagged "RagdollRedCar"
  sf::Ref<sf::GameObject> BlueCarRagdoll;    ///< wreck for a car tagged "RagdollBlueCar"
  sf::Ref<sf::GameObject> YellowCarRagdoll;  ///< wreck for a car tagged "RagdollYellowCar"

  /// Whether the tag is one of the three car tags (checked yellow, blue, red).
  static bool IsCarTag(const std::string& tag);
  /// Switches `car` off and spawns the wreck matching its tag at its pose, removed after
  /// `lifetime` seconds. A missing template is logged; the car stays off. Returns the wreck.
  sf::GameObject* Smash(sf::GameObject* car, float lifetime, const std::string& who) const;
};
