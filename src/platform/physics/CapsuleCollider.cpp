/*
 * Builds a capsule from radius, height and direction under the object's scale, turning it when its
 * axis is not Y.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace sf {

ShapeDesc CapsuleCollider::Shape(const Vec3& scale) const {
  const int axis = std::clamp(direction, 0, 2);
  const Vec3 s = glm::abs(scale);
  const float along = s[axis];
  // The larger crosswise scale sets the radius: axis 0 with scale (2, 1, 3) gives along 2 and
  // across 3.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  ShapeDesc d = ShapeDesc::Capsule(radius * across, height * along, center * scale);
  // The physics capsule lies along Y; turn it onto the chosen axis.
  if (axis == 0) d.rotation = math::AngleAxis(90.f, Vec3(0.f, 0.f, 1.f));
  if (axis == 2) d.rotation = math::AngleAxis(90.f, Vec3(1.f, 0.f, 0.f));
  return d;
}

std::array<float, 8> CapsuleCollider::ShapeParams() const {
  return {radius, height, float(direction), center.x, center.y, center.z, 0.f, 0.f};
}

}  // namespace sf
