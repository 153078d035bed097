/*
 * Solves for the first t at which a segment enters a shape, and the normal there. RayBox clips the
 * segment against three pairs of faces, RaySphere takes the smaller root of a quadratic, and
 * RayCapsule tries its cylinder side, then calls RaySphere for both ends and keeps the lowest t.
 */
#include "platform/physics/SegmentHits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace sf {

std::optional<LocalHit> RayBox(const glm::vec3& h, const glm::vec3& a, const glm::vec3& d) {
  float tmin = 0.0f, tmax = 1.0f;
  glm::vec3 n(0.0f);
  bool entered = false;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: no usable division by d[i], so only the start's place
    // between them counts.
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
    float sign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    // The latest entry among the axes is where the box begins, and that axis gives the normal.
    // With h.x = 1, a.x = -3, d.x = 4: t1 = 0.5, t2 = 1, normal -x. The second test lets a start
    // exactly on a face (t1 = 0) count as an entry.
    if (t1 > tmin || (!entered && t1 >= 0.0f)) {
      tmin = std::max(tmin, t1);
      n = glm::vec3(0.0f);
      n[i] = sign;
      entered = t1 >= 0.0f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (!entered) return std::nullopt;  // started inside
  return LocalHit{tmin, n};
}

std::optional<LocalHit> RaySphere(const glm::vec3& c, float r, const glm::vec3& a,
                                  const glm::vec3& d) {
  const glm::vec3 m = a - c;
  const float A = glm::dot(d, d), B = glm::dot(m, d), C = glm::dot(m, m) - r * r;
  if (C <= 0.0f || A <= 0.0f) return std::nullopt;  // inside, or no segment
  const float disc = B * B - A * C;
  if (disc < 0.0f) return std::nullopt;
  // The smaller root is the entry, the larger the exit. For r = 1 at the origin, a = (-3, 0, 0), d
  // = (4, 0, 0): A = 16, B = -12, C = 8, disc = 16, t = 0.5.
  const float t = (-B - std::sqrt(disc)) / A;
  if (t < 0.0f || t > 1.0f) return std::nullopt;
  return LocalHit{t, (a + d * t - c) / r};
}

std::optional<LocalHit> RayCapsule(float radius, float half, const glm::vec3& a, const glm::vec3& d) {
  const glm::vec3 p = a;
  const float inside = glm::length(p - glm::vec3(0.0f, std::clamp(p.y, -half, half), 0.0f));
  if (inside <= radius) return std::nullopt;
  std::optional<LocalHit> best;
  // The side: a cylinder about local Y, cut to |y| <= half.
  const float A = d.x * d.x + d.z * d.z, B = p.x * d.x + p.z * d.z, C = p.x * p.x + p.z * p.z - radius * radius;
  if (A > 1e-12f) {
    const float disc = B * B - A * C;
    if (disc >= 0.0f) {
      const float t = (-B - std::sqrt(disc)) / A;
      const float y = p.y + d.y * t;
      if (t >= 0.0f && t <= 1.0f && y >= -half && y <= half)
        best = LocalHit{t, glm::vec3(p.x + d.x * t, 0.0f, p.z + d.z * t) / radius};
    }
  }
  // The part of each sphere hidden within the capsule needs no cut: a segment reaches it only
  // after entering the capsule elsewhere, at a lower t.
  for (float cy : {-half, half}) {
    if (auto h = RaySphere(glm::vec3(0.0f, cy, 0.0f), radius, a, d); h && (!best || h->t < best->t)) best = h;
  }
  return best;
}

}  // namespace sf
