/*
 * Measures and checks a mesh by scanning its arrays afresh on each call.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace sf {

float MeshData::BoundingRadius() const {
  float r2 = 0.f;
  // Compares squared lengths, so one square root is enough; no positions give 0.
  for (const glm::vec3& p : positions) r2 = std::max(r2, glm::dot(p, p));
  return std::sqrt(r2);
}

bool MeshData::IsValid() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  if (normals.size() != positions.size()) return false;
  return std::all_of(indices.begin(), indices.end(),
                     [&](uint32_t i) { return i < positions.size(); });
}

}  // namespace sf
