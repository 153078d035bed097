#pragma once
// Stand-in for the enemies of the gameplay scene until the real patrol, attack and damage
// behaviours are put on them: it walks its patrol points in turn (a flying one circles its
// post), takes "ApplyDamage" with an sf::DamagePackage and removes the enemy, leaving its wreck,
// once its hit points reach 0. It fires nothing.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/kits/DamagePackage.h"

namespace sf {
class GameObject;
}

class PlaceholderEnemy : public sf::BehaviourOf<PlaceholderEnemy> {
public:
  int HP = 100;                        ///< hit points
  std::vector<sf::Vec3> patrolPoints;  ///< walked in turn (world positions); empty: stands
  float speed = 3.f;                   ///< units/s along the patrol, or around the circle
  bool flying = false;                 ///< circles `circleCenter` instead of walking
  sf::Vec3 circleCenter{0.f};          ///< world position of a flyer's post
  float circleRadius = 14.f;           ///< units
  sf::Ref<sf::GameObject> wreck;       ///< template left where it died; optional

  void Start() override;
  void Update() override;
  void ApplyDamage(const sf::DamagePackage& package);

  static void RegisterMethods(sf::Methods<PlaceholderEnemy>& m) { m.Add("ApplyDamage", &PlaceholderEnemy::ApplyDamage); }

private:
  size_t next_ = 0;
  float angle_ = 0.f;  // degrees round the circle
  bool dead_ = false;
};
