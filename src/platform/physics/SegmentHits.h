#pragma once
// Where the segment a + t d, t in [0, 1], first enters a box, sphere or capsule given in the
// shape's own frame: the t of that point and the shape's outward normal there (unit length).
// A segment that starts inside meets nothing, as players' engines have it. Private to physics
// .cpp files: line casts and the character mover's exact sweeps use them.
#include <optional>

#include <glm/vec3.hpp>

namespace sf {

struct LocalHit {
  float t;            ///< 0 at a, 1 at a + d
  glm::vec3 normal;   ///< the shape's outward normal at the entry point
};

/// A box of half extents `h` centred on the origin.
std::optional<LocalHit> RayBox(const glm::vec3& h, const glm::vec3& a, const glm::vec3& d);
/// A sphere of `radius` about `centre`.
std::optional<LocalHit> RaySphere(const glm::vec3& centre, float radius, const glm::vec3& a,
                                  const glm::vec3& d);
/// A capsule about the Y axis: the points within `radius` of the segment from (0, -half, 0) to
/// (0, half, 0).
std::optional<LocalHit> RayCapsule(float radius, float half, const glm::vec3& a, const glm::vec3& d);

}  // namespace sf
