/*
 * Holds a triangle mesh and builds a scaled shape description from it on request.
 */
#include "platform/physics/MeshCollider.h"

namespace sf {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<uint32_t> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  ++revision_;
}

ShapeDesc MeshCollider::Shape(const Vec3& scale) const {
  std::vector<glm::vec3> scaled;
  scaled.reserve(vertices.size());
  for (const Vec3& v : vertices) scaled.push_back(v * scale);
  ShapeDesc d = ShapeDesc::Mesh(std::move(scaled), triangles);
  d.convexHull = convex;
  return d;
}

std::array<float, 8> MeshCollider::ShapeParams() const {
  // The counts alone would miss an edit that keeps both sizes, so the revision raised by SetMesh
  // is included to make the numbers differ.
  return {float(vertices.size()), float(triangles.size()), float(revision_), convex ? 1.f : 0.f,
          0.f, 0.f, 0.f, 0.f};
}

}  // namespace sf
