#pragma once
// A car-smashing blast: 0.1 s after it starts, every traffic car (tag "TrafficCar") with a
// collider within `radius` is switched off and replaced by a red-car wreck that lives 8 s,
// whatever the car's colour.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class JumpExplosion : public sf::BehaviourOf<JumpExplosion> {
public:
  /// Radius of the query, units (set by the scene builder).
  float radius = 0.f;
  /// Template of the wreck spawned for every car.
  sf::Ref<sf::GameObject> RedCarRagdoll;

  /// Seconds from start until the blast.
  static constexpr float kDelay = 0.1f;
  /// Seconds a wreck lives.
  static constexpr float kWreckLifetime = 8.f;

  void Start() override;
  /// The blast itself (the delayed call "ExplosionOnJump").
  void ExplosionOnJump();

  static void RegisterMethods(sf::Methods<JumpExplosion>& m) {
    m.Add("ExplosionOnJump", &JumpExplosion::ExplosionOnJump);
  }
};
