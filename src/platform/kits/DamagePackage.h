#pragma once
// What a hit carries: the payload of the named message "ApplyDamage".
//
//   sf::SendMessage(hit, "ApplyDamage", sf::DamagePackage{20, shooter});
//
// A receiver registers `void ApplyDamage(const DamagePackage&)` under "ApplyDamage".
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

struct DamagePackage {
  int damage = 0;             ///< hit points to take off (negative heals)
  Ref<GameObject> owner;      ///< the object that caused the damage, or none
  /// Where the damage came from (the shooter, or where its shot left), world units; meaningful
  /// only when hasSource. A package with an owner comes from the owner.
  Vec3 source{0.f};
  bool hasSource = false;
};

}  // namespace sf
