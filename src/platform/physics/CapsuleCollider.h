#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A capsule around `center`: `height` units tip to tip along one of the object's axes
/// (`direction` 0 = X, 1 = Y, 2 = Z), `radius` units thick.
class CapsuleCollider : public BehaviourOf<CapsuleCollider, Collider> {
public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  ShapeDesc Shape(const Vec3& scale) const override;
  std::array<float, 8> ShapeParams() const override;
};

}  // namespace sf
