#pragma once
// The damage carrier of enemy shots and timed blasts. On its first qualifying collision (not an
// object tagged "Particle", not one of its own tag, not the rig that fired it), or when its fuse
// runs out, it spawns its effect, hurts the object hit (or, when explosive, every object tagged
// "Player" or "FlyCar" in its blast sphere, once per collider) with "ApplyDamage" {damage, no
// owner}, and removes its projectile.
#include "enemies/ShotCarrier.h"

class EnemyDamage : public sf::BehaviourOf<EnemyDamage, ShotCarrier> {
public:
  void ExplosionDamage() override;
};
