#pragma once
// A push blast: 0.01 s after it starts, every rigid body with a collider within `radius` gets an
// explosion impulse away from this object. It damages nothing and does not remove itself; whoever
// spawned it decides how long it lives.
#include "platform/core/Behaviour.h"

class ExploreBody : public sf::BehaviourOf<ExploreBody> {
public:
  /// Radius of the query and of the push, units.
  float radius = 20.f;
  /// Strength of the explosion impulse.
  float power = 20.f;
  /// Upward modifier of the explosion (units the push point is lowered, lifting the bodies).
  float upforce = 10.f;

  /// Seconds from start until the blast.
  static constexpr float kDelay = 0.01f;

  void Start() override;
  /// The blast itself (the delayed call "addexplosion"). A body with several colliders in the
  /// sphere is pushed once per collider.
  void addexplosion();

  static void RegisterMethods(sf::Methods<ExploreBody>& m) { m.Add("addexplosion", &ExploreBody::addexplosion); }
};
