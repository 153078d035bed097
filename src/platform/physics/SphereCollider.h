#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A sphere of `radius` units around `center`, scaled by the largest axis of the object's scale.
class SphereCollider : public BehaviourOf<SphereCollider, Collider> {
public:
  float radius = 0.5f;

  ShapeDesc Shape(const Vec3& scale) const override;
  std::array<float, 8> ShapeParams() const override;
};

}  // namespace sf
