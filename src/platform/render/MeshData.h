#pragma once
// Triangle geometry on the CPU: what a renderer uploads and a static mesh collider can read.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sf {

struct MeshData {
  std::vector<glm::vec3> positions;  ///< metres, object space
  std::vector<glm::vec3> normals;    ///< unit length, one per position
  std::vector<uint32_t> indices;     ///< three per triangle, clockwise seen from the front

  /// Radius of the smallest origin-centred sphere holding every position (metres).
  float BoundingRadius() const;
  /// True when there is at least one triangle, normals match positions and no index is out of range.
  bool IsValid() const;
};

}  // namespace sf
