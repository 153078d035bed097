#pragma once
// The damage carrier of the player's projectiles. On its first qualifying collision (not an
// object tagged "Particle", not one of its own tag, not the rig that fired it), or when its fuse
// runs out, it spawns its effect and hurts with "ApplyDamage" {damage, no owner}: the object hit,
// or, when explosive, every object tagged "RoboEnemy" or "FlyEnemy" in its blast sphere. A blast
// also pushes every rigid body in the sphere away (strength ExplosionForce, upward modifier 3, as
// a force), whatever its tag; both once per collider. Then it removes its projectile. Every enemy
// it hurts is reported to the combat HUD (the hit marker on the crosshair).
#include "enemies/ShotCarrier.h"

class Damage : public sf::BehaviourOf<Damage, ShotCarrier> {
public:
  /// Strength of the push given to rigid bodies in the blast sphere.
  float ExplosionForce = 1000.f;
  /// Upward modifier of that push.
  static constexpr float kUpwardsModifier = 3.f;

  void ExplosionDamage() override;
  /// Hurts `obj` as every carrier does and, when it is an enemy, shows the player the hit.
  int Hurt(sf::GameObject* obj) override;
};
