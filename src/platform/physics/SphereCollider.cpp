/*
 * Describes the sphere to physics, with its size and centre taken from the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace sf {

ShapeDesc SphereCollider::Shape(const Vec3& scale) const {
  // A mirrored axis counts by its size: scale (1, -3, 2) turns radius 0.5 into 1.5.
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return ShapeDesc::Sphere(radius * s, center * scale);
}

std::array<float, 8> SphereCollider::ShapeParams() const {
  return {radius, center.x, center.y, center.z, 0.f, 0.f, 0.f, 0.f};
}

}  // namespace sf
