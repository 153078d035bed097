#pragma once
// The static geometry a navmesh is built from: a soup of world-space triangles. Boxes and
// meshes are added one by one (a level adds its static colliders) and then handed to
// NavMesh::Build.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sf {

class NavMeshSource {
public:
  /// Adds a solid box: centre and half size in metres, turned by `rotation`.
  void AddBox(glm::vec3 centre, glm::vec3 halfExtents,
              glm::quat rotation = glm::identity<glm::quat>());
  /// Adds triangles (three indices each) given in world metres. Upward faces are those wound
  /// clockwise seen from above; a mesh wound the other way throughout (judged by its enclosed
  /// volume, or for an open surface by which way most of its area faces) is turned over, so
  /// meshes from either convention work. Indices past the vertices are left out with a warning.
  void AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices);
  /// The same, with the vertices placed by position, rotation and scale first.
  void AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                    glm::vec3 position, glm::quat rotation, glm::vec3 scale);
  void Clear();

  bool Empty() const { return indices_.empty(); }
  size_t TriangleCount() const { return indices_.size() / 3; }
  /// x, y, z per vertex, metres.
  const std::vector<float>& Vertices() const { return vertices_; }
  /// Three per triangle; wound so that cross(v1 - v0, v2 - v0) points out of the surface.
  const std::vector<int>& Indices() const { return indices_; }
  glm::vec3 BoundsMin() const { return min_; }
  glm::vec3 BoundsMax() const { return max_; }

private:
  void AddVertex(glm::vec3 v);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  glm::vec3 min_{0.0f}, max_{0.0f};
};

}  // namespace sf
