#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/PrimitiveDetail.h"

namespace sf {
namespace {

constexpr float kQuarter = 0.25f;  // pixels

glm::mat4 Scaled(glm::vec3 scale) {
  return glm::rotate(glm::translate(glm::mat4(1.f), {3.f, 1.f, -2.f}), 0.7f, glm::vec3(0.f, 1.f, 0.f)) *
         glm::scale(glm::mat4(1.f), scale);
}

// The level for a shape's size in pixels, and the outline the chosen level draws: within the
// allowed error (mostly a quarter pixel) of the true circle (around the axis and, for rounded ends, along the profile), while the
// next coarser level would not be.
TEST(PrimitiveDetail, ChoosesTheCoarsestLevelWhoseOutlineStaysWithinTheAllowedError) {
  struct Case {
    Primitive primitive;
    glm::vec3 scale;       // the unit shape's world scale (radius 0.5 around Y)
    float pixelsPerMetre;
    int level;
    float maxError = kQuarter;  // pixels
  };
  const Case cases[] = {
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 100.f, 0},   // 50 px across its radius: full
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 14.f, 3},    // 7 px
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 15.f, 2},    // 7.5 px: 12 segments would miss by 0.26, 16 do not
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 6.f, 4},     // 3 px
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 0.1f, 4},    // a speck
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 14.f, 0, 1.f / 16.f},  // a stricter view keeps it full
      {Primitive::Sphere, {1.f, 1.f, 1.f}, 3.f, 3, 1.f / 16.f},
      {Primitive::Sphere, {0.2f, 2.f, 0.2f}, 10.f, 3},  // thin but tall: its ends need the rings
      {Primitive::Capsule, {0.3f, 2.f, 0.3f}, 10.f, 3}, // the same for a capsule's ends
      {Primitive::Capsule, {0.3f, 3.f, 0.3f}, 10.f, 2},
      {Primitive::Capsule, {0.3f, 0.3f, 0.3f}, 10.f, 4},
      {Primitive::Cylinder, {0.2f, 20.f, 0.2f}, 30.f, 4},  // a pole 3 px thick: length does not count
      {Primitive::Cylinder, {0.2f, 20.f, 0.2f}, 60.f, 3},
      {Primitive::Cylinder, {3.f, 0.1f, 0.2f}, 4.f, 3},    // squashed: the wider of X and Z counts
      {Primitive::Cylinder, {0.2f, 0.1f, 3.f}, 4.f, 3},
      {Primitive::Box, {0.01f, 0.01f, 0.01f}, 1.f, 0},     // not round: always the one mesh
      {Primitive::Mesh, {0.01f, 0.01f, 0.01f}, 1.f, 0},
      {Primitive::Sphere, {1.f, 1.f, 1.f}, std::numeric_limits<float>::infinity(), 0},
      {Primitive::Sphere, {1.f, 1.f, 1.f}, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primitive " << static_cast<int>(c.primitive) << " scale " << c.scale.x
                                    << "," << c.scale.y << "," << c.scale.z << " at " << c.pixelsPerMetre);
    const int level = PrimitiveDetail::Level(c.primitive, Scaled(c.scale), c.pixelsPerMetre, c.maxError);
    EXPECT_EQ(level, c.level);
    if (!PrimitiveDetail::HasLevels(c.primitive) || !std::isfinite(c.pixelsPerMetre)) continue;
    const float around = 0.5f * std::max(c.scale.x, c.scale.z) * c.pixelsPerMetre;
    const float profile = c.primitive == Primitive::Cylinder
                              ? 0.f
                              : 0.5f * std::max({c.scale.x, c.scale.y, c.scale.z}) * c.pixelsPerMetre;
    const auto fits = [&](int l) {
      return around * PrimitiveDetail::AroundError(l) <= c.maxError &&
             profile * PrimitiveDetail::ProfileError(l) <= c.maxError;
    };
    if (level > 0) { EXPECT_TRUE(fits(level)); }
    if (level + 1 < PrimitiveDetail::kLevels) { EXPECT_FALSE(fits(level + 1)); }
  }
}

TEST(PrimitiveDetail, OutlineErrorsFollowTheSegmentsAndRings) {
  for (int level = 0; level < PrimitiveDetail::kLevels; ++level) {
    SCOPED_TRACE(level);
    const int segments = PrimitiveDetail::Segments(level), rings = PrimitiveDetail::Rings(level);
    EXPECT_EQ(segments % 4, 0) << "every level reaches the full shape's bounds along X and Z";
    EXPECT_EQ(rings % 2, 0) << "the equator is a ring";
    // The polygon's edge midpoint against the circle, and a ring's chord against the profile's arc.
    EXPECT_NEAR(PrimitiveDetail::AroundError(level), 1.f - std::cos(3.14159265f / segments), 1e-6f);
    EXPECT_NEAR(PrimitiveDetail::ProfileError(level), 1.f - std::cos(3.14159265f / (2.f * rings)), 1e-6f);
    if (level > 0) {
      EXPECT_LT(segments, PrimitiveDetail::Segments(level - 1));
      EXPECT_GT(PrimitiveDetail::AroundError(level), PrimitiveDetail::AroundError(level - 1));
    }
  }
  EXPECT_EQ(PrimitiveDetail::Segments(0), 24) << "the full shapes keep their look";
  EXPECT_EQ(PrimitiveDetail::Segments(-3), PrimitiveDetail::Segments(0));
  EXPECT_EQ(PrimitiveDetail::Segments(99), PrimitiveDetail::Segments(PrimitiveDetail::kLevels - 1));
}

// Pixels per metre seen through a lens: a perspective camera's focal length over the depth, more
// off the view's axis and for the near side of a large box; an orthographic view's own scale.
TEST(PrimitiveDetail, PixelsPerMetreInAViewComeFromTheNearestDepthOfTheBounds) {
  PrimitiveDetail::Lens camera;
  camera.perspective = true;
  camera.pixels = 600.f;
  camera.eye = {0.f, 2.f, 0.f};
  camera.forward = {0.f, 0.f, 1.f};
  const glm::vec3 small(0.05f);
  struct Case {
    glm::vec3 centre, half;
    float low, high;  // the answer lies in [low, high]
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{0.f, 2.f, 60.f}, small, 600.f / 60.f, 600.f / 59.8f},            // straight ahead at 60 m
      {{0.f, 2.f, 6.f}, small, 600.f / 6.f, 600.f / 6.f * 1.05f},               // ten times as near
      {{60.f, 2.f, 60.f}, small, 600.f / 60.f * 1.414f, 600.f / 59.f * 1.42f},  // 45 degrees off the axis
      {{0.f, 6.f, 60.f}, {0.1f, 4.f, 0.1f}, 600.f / 60.f, 600.f / 59.f * 1.08f},  // a tall pole
      {{0.f, 2.f, 60.f}, {0.1f, 0.1f, 59.98f}, inf, inf},               // reaches the camera
      {{0.f, 2.f, -60.f}, small, inf, inf},                              // behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << "," << c.centre.z);
    const float p = PrimitiveDetail::PixelsPerMetre(camera, c.centre, c.half);
    EXPECT_GE(p, c.low);
    EXPECT_LE(p, c.high);
  }
  PrimitiveDetail::Lens map;
  map.pixels = 1.25f;
  EXPECT_FLOAT_EQ(PrimitiveDetail::PixelsPerMetre(map, {100.f, 0.f, 900.f}, glm::vec3(30.f)), 1.25f);
  EXPECT_EQ(PrimitiveDetail::PixelsPerMetre(PrimitiveDetail::Lens{}, {0.f, 0.f, 50.f}, small), inf)
      << "a view without a scale draws everything full";
}

}  // namespace
}  // namespace sf
