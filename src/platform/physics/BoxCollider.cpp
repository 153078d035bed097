/*
 * Turns edge lengths into the half extents physics takes: size 2 at scale -3 gives 3, never
 * negative.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace sf {

ShapeDesc BoxCollider::Shape(const Vec3& scale) const {
  return ShapeDesc::Box(glm::abs(size * scale) * 0.5f, center * scale);
}

std::array<float, 8> BoxCollider::ShapeParams() const {
  return {size.x, size.y, size.z, center.x, center.y, center.z, 0.f, 0.f};
}

}  // namespace sf
