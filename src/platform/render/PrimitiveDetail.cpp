#include "platform/render/PrimitiveDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

namespace sf {
namespace {

// Between the full 24 and 12, two more steps: a crown a few pixels across at the far end of the
// view is already too big for 12 segments at a sixteenth of a pixel, and 24 cost it 768 triangles.
constexpr int kSegmentsAt[PrimitiveDetail::kLevels] = {24, 20, 16, 12, 8};
constexpr int kRingsAt[PrimitiveDetail::kLevels] = {16, 14, 10, 8, 6};
// The built-in shapes' radius around their axis, metres, before the world matrix scales them.
constexpr float kUnitRadius = 0.5f;

int Clamped(int level) { return std::clamp(level, 0, PrimitiveDetail::kLevels - 1); }

}  // namespace

int PrimitiveDetail::Segments(int level) { return kSegmentsAt[Clamped(level)]; }
int PrimitiveDetail::Rings(int level) { return kRingsAt[Clamped(level)]; }

bool PrimitiveDetail::HasLevels(Primitive primitive) {
  return primitive == Primitive::Sphere || primitive == Primitive::Capsule || primitive == Primitive::Cylinder;
}

float PrimitiveDetail::AroundError(int level) {
  return 1.f - std::cos(glm::pi<float>() / static_cast<float>(Segments(level)));
}

float PrimitiveDetail::ProfileError(int level) {
  // Rings are half a turn apart over the pole-to-pole profile: each spans pi / rings.
  return 1.f - std::cos(glm::half_pi<float>() / static_cast<float>(Rings(level)));
}

float PrimitiveDetail::PixelsPerMetre(const Lens& lens, const glm::vec3& centre, const glm::vec3& half) {
  if (lens.pixels <= 0.f) return std::numeric_limits<float>::infinity();
  if (!lens.perspective) return lens.pixels;
  const glm::vec3 to = centre - lens.eye;
  const float nearest = glm::dot(lens.forward, to) - glm::dot(glm::abs(lens.forward), half);
  const float farthest = glm::length(to) + glm::length(half);
  // Closer than a few centimetres (or behind): never coarser there.
  if (nearest < 0.05f) return std::numeric_limits<float>::infinity();
  return lens.pixels * farthest / (nearest * nearest);
}

int PrimitiveDetail::Level(Primitive primitive, const glm::mat4& world, float pixelsPerMetre, float maxError) {
  if (!HasLevels(primitive) || !(pixelsPerMetre < std::numeric_limits<float>::infinity())) return 0;
  const float x = glm::length(glm::vec3(world[0])), y = glm::length(glm::vec3(world[1])),
              z = glm::length(glm::vec3(world[2]));
  const float around = kUnitRadius * std::max(x, z) * pixelsPerMetre;
  // A cylinder's profile is straight; a sphere's or a capsule's ends are as round as its scale.
  const float profile = primitive == Primitive::Cylinder ? 0.f : kUnitRadius * std::max({x, y, z}) * pixelsPerMetre;
  for (int level = kLevels - 1; level > 0; --level) {
    if (around * AroundError(level) <= maxError && profile * ProfileError(level) <= maxError)
      return level;
  }
  return 0;
}

}  // namespace sf
