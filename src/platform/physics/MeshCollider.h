#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace sf {

/// A triangle mesh in the object's own space (three indices per triangle). On an object without a
/// rigid body it is the exact surface; under a rigid body, or with `convex`, its convex hull.
/// Call SetMesh to change the triangles later so the physics picks the change up.
class MeshCollider : public BehaviourOf<MeshCollider, Collider> {
public:
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;
  bool convex = false;

  void SetMesh(std::vector<Vec3> newVertices, std::vector<uint32_t> newTriangles);

  ShapeDesc Shape(const Vec3& scale) const override;
  std::array<float, 8> ShapeParams() const override;

private:
  uint32_t revision_ = 0;
};

}  // namespace sf
