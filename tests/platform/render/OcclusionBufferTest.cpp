#include <gtest/gtest.h>

#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/OcclusionBuffer.h"

namespace sf {
namespace {

const glm::vec3 kUnitCentre(0.f), kUnitHalf(0.5f);  // the unit box, as the renderer's Box primitive

glm::mat4 OrientedBox(glm::vec3 centre, glm::vec3 size, float yawDegrees = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), centre);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f));
  return glm::scale(m, size);
}

struct StreetView {
  RenderCamera camera;
  glm::mat4 viewProj;
  OcclusionBuffer buffer;
  explicit StreetView(glm::vec3 eye = glm::vec3(0.f, 2.f, 0.f), int width = 256, int height = 144) {
    camera.position = eye;
    viewProj = CameraMath::Projection(camera, 16.f / 9.f) * CameraMath::View(camera);
    buffer.Begin(viewProj, eye, width, height);
  }
};

// A wall 20 m wide and 10 m tall, 20 m ahead: what stands wholly behind it is hidden, anything
// that shows past its edges, above it or in front of it is not.
TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindTheWall) {
  StreetView f;
  const glm::mat4 wall = OrientedBox({0.f, 3.f, 20.f}, {20.f, 10.f, 1.f});
  ASSERT_TRUE(f.buffer.AddOccluder(wall, kUnitCentre, kUnitHalf));
  struct Case {
    const char* what;
    glm::mat4 box;
    bool hidden;
  };
  const Case cases[] = {
      {"a crate behind the wall", OrientedBox({0.f, 1.f, 30.f}, {2.f, 2.f, 2.f}), true},
      {"a house far behind it, turned", OrientedBox({-3.f, 2.f, 60.f}, {8.f, 4.f, 8.f}, 30.f), true},
      {"a crate in front of the wall", OrientedBox({0.f, 1.f, 10.f}, {2.f, 2.f, 2.f}), false},
      {"a crate touching the wall's front", OrientedBox({0.f, 1.f, 18.5f}, {2.f, 2.f, 2.f}), false},
      {"a crate peeking past its edge", OrientedBox({9.5f, 1.f, 21.f}, {2.f, 2.f, 2.f}), false},
      {"a tower rising above it", OrientedBox({0.f, 10.f, 40.f}, {4.f, 20.f, 4.f}), false},
      {"a crate beside it", OrientedBox({30.f, 1.f, 30.f}, {2.f, 2.f, 2.f}), false},
      {"the wall itself", wall, false},
      {"a box round the camera", OrientedBox({0.f, 2.f, 0.f}, {4.f, 4.f, 4.f}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(f.buffer.Hidden(c.box, kUnitCentre, kUnitHalf), c.hidden) << c.what;
  EXPECT_EQ(f.buffer.Occluders(), 1);

  // Without occluders nothing is hidden.
  f.buffer.Begin(f.viewProj, f.camera.position, 256, 144);
  EXPECT_FALSE(f.buffer.Hidden(cases[0].box, kUnitCentre, kUnitHalf));
}

// A crate behind the same wall, at a few depths, placed by where its outline falls on the picture
// against the wall's left, right and top edges: a third of a cell past an edge it shows and is
// kept; two and a half cells inside it is hidden, however far behind it stands.
TEST(OcclusionBuffer, KeepsABoxPeekingPastAnEdgeAndHidesOneJustInside) {
  StreetView f;
  ASSERT_TRUE(f.buffer.AddOccluder(OrientedBox({0.f, 3.f, 20.f}, {20.f, 10.f, 1.f}), kUnitCentre, kUnitHalf));
  // The wall's outline is its front face (z = 19.5 m): x = +-10 m, top at 8 m, the eye at 2 m.
  const float frontZ = 19.5f, wallEdge = 10.f, wallTopAboveEye = 6.f;
  enum Edge { kLeft, kRight, kTop };
  struct Case {
    float depth;  ///< metres to the crate's front face
    Edge edge;
    float cells;  ///< how far its outline reaches past the wall's, cells of the picture (< 0: inside)
    bool hidden;
  };
  const Case cases[] = {
      {25.f, kRight, 0.3f, false},  {25.f, kRight, -2.5f, true}, {25.f, kLeft, 0.3f, false},
      {25.f, kLeft, -2.5f, true},   {25.f, kTop, 0.3f, false},   {25.f, kTop, -2.5f, true},
      {60.f, kRight, 0.3f, false},  {60.f, kRight, -2.5f, true}, {60.f, kTop, 0.3f, false},
      {60.f, kTop, -2.5f, true},    {150.f, kLeft, 0.3f, false}, {150.f, kLeft, -2.5f, true},
      {150.f, kTop, 0.3f, false},   {150.f, kTop, -2.5f, true},
  };
  for (const Case& c : cases) {
    // A cell across and up, in metres at the crate's front face (clip x = P00 x / z).
    const float cellX = c.depth * (2.f / 256.f) / f.viewProj[0][0];
    const float cellY = c.depth * (2.f / 144.f) / f.viewProj[1][1];
    glm::vec3 centre(0.f, 1.f, c.depth + 1.f);  // a 2 m crate standing on the ground
    if (c.edge == kTop) {
      centre.y = f.camera.position.y + wallTopAboveEye * c.depth / frontZ + c.cells * cellY - 1.f;
    } else {
      const float side = wallEdge * c.depth / frontZ + c.cells * cellX - 1.f;
      centre.x = c.edge == kRight ? side : -side;
    }
    EXPECT_EQ(f.buffer.Hidden(OrientedBox(centre, {2.f, 2.f, 2.f}), kUnitCentre, kUnitHalf), c.hidden)
        << "at " << c.depth << " m, edge " << c.edge << ", " << c.cells << " cells past it";
  }
}

// Along a street: a wall on the right runs away from the camera (x 4.5..5.5 m, z 10..60 m), and a
// long kerb runs beside it on the far side. Its nearest corner is nearer than most of the wall
// the camera sees, so only its depth cell by cell shows it wholly behind; started nearer, it
// shows past the wall's near end.
TEST(OcclusionBuffer, HidesALongMeshBehindAWallSeenAlongIt) {
  StreetView f;
  ASSERT_TRUE(f.buffer.AddOccluder(OrientedBox({5.f, 5.f, 35.f}, {1.f, 10.f, 50.f}), kUnitCentre, kUnitHalf));
  EXPECT_TRUE(f.buffer.Hidden(OrientedBox({8.f, 1.f, 40.f}, {2.f, 2.f, 32.f}), kUnitCentre, kUnitHalf))
      << "from 24 to 56 m, behind the wall all along";
  EXPECT_FALSE(f.buffer.Hidden(OrientedBox({8.f, 1.f, 35.f}, {2.f, 2.f, 42.f}), kUnitCentre, kUnitHalf))
      << "from 14 m, its near end shows before the wall begins";
}

// Seen from the sun (straight down here, orthographic): under a roof is hidden, beside it not.
TEST(OcclusionBuffer, HidesWhatLiesUnderARoofSeenFromAbove) {
  const glm::vec3 down(0.f, -1.f, 0.f);
  const glm::mat4 viewProj = glm::orthoLH_NO(-40.f, 40.f, -40.f, 40.f, -200.f, 200.f) *
                             glm::lookAtLH(glm::vec3(0.f), down, glm::vec3(0.f, 0.f, 1.f));
  OcclusionBuffer buffer;
  buffer.BeginOrthographic(viewProj, down, 256, 256);
  const glm::mat4 house = OrientedBox({0.f, 10.f, 0.f}, {16.f, 20.f, 16.f}, 20.f);
  ASSERT_TRUE(buffer.AddOccluder(house, kUnitCentre, kUnitHalf));
  EXPECT_TRUE(buffer.Hidden(OrientedBox({2.f, -1.f, 2.f}, {3.f, 1.f, 3.f}), kUnitCentre, kUnitHalf)) << "a cellar under it";
  EXPECT_TRUE(buffer.Hidden(OrientedBox({0.f, 15.f, 0.f}, {4.f, 4.f, 4.f}), kUnitCentre, kUnitHalf)) << "inside its top";
  EXPECT_FALSE(buffer.Hidden(OrientedBox({0.f, 21.f, 0.f}, {2.f, 2.f, 2.f}), kUnitCentre, kUnitHalf)) << "on its roof";
  EXPECT_FALSE(buffer.Hidden(OrientedBox({14.f, 1.f, 0.f}, {2.f, 2.f, 2.f}), kUnitCentre, kUnitHalf)) << "beside it";
  EXPECT_FALSE(buffer.Hidden(OrientedBox({0.f, 15.f, 0.f}, {4.f, 4.f, 4.f}), kUnitCentre, kUnitHalf, 0.1f))
      << "not 20 m behind its roof (0.1 of the depth range), only 3 m";
}

TEST(OcclusionBuffer, RefusesBoxesItCannotTrust) {
  StreetView f;
  EXPECT_FALSE(f.buffer.AddOccluder(OrientedBox({0.f, 2.f, 1.f}, {6.f, 6.f, 6.f}), kUnitCentre, kUnitHalf)) << "round the camera";
  EXPECT_FALSE(f.buffer.AddOccluder(OrientedBox({0.f, 2.f, -20.f}, {20.f, 10.f, 1.f}), kUnitCentre, kUnitHalf)) << "behind it";
  EXPECT_FALSE(f.buffer.AddOccluder(OrientedBox({0.f, 3.f, 20.f}, {20.f, -10.f, 1.f}), kUnitCentre, kUnitHalf)) << "mirrored";
  EXPECT_FALSE(f.buffer.AddOccluder(OrientedBox({0.f, 3.f, 20.f}, {20.f, 0.f, 1.f}), kUnitCentre, kUnitHalf)) << "flat";
  EXPECT_FALSE(f.buffer.AddOccluder(OrientedBox({0.f, 2.f, 300.f}, {0.1f, 0.1f, 0.1f}), kUnitCentre, kUnitHalf))
      << "smaller than a cell";
  EXPECT_EQ(f.buffer.Occluders(), 0);
  EXPECT_FALSE(f.buffer.Hidden(OrientedBox({0.f, 1.f, 30.f}, {2.f, 2.f, 2.f}), kUnitCentre, kUnitHalf));
}

// Whenever it calls a box hidden, every point of that box's surface on the picture must lie
// behind some occluder along the line of sight: checked by casting rays at points spread over the box, in a
// random town seen from a street and from above, for boxes turned every way.
TEST(OcclusionBuffer, WhatItHidesIsBehindAnOccluderAlongEveryRay) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  // Distance along the ray from `eye` through `dir` (unit) to where it enters the box, or -1.
  auto entry = [](const glm::mat4& box, glm::vec3 eye, glm::vec3 dir) {
    const glm::mat4 inv = glm::inverse(box);
    const glm::vec3 o(inv * glm::vec4(eye, 1.f)), d(inv * glm::vec4(dir, 0.f));
    float t0 = 0.f, t1 = 1e9f;
    for (int k = 0; k < 3; ++k) {
      if (std::abs(d[k]) < 1e-9f) {
        if (std::abs(o[k]) > 0.5f) return -1.f;
        continue;
      }
      float a = (-0.5f - o[k]) / d[k], b = (0.5f - o[k]) / d[k];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    return t0 <= t1 ? t0 : -1.f;
  };

  int hiddenSeen = 0, checked = 0;
  for (int view = 0; view < 2; ++view) {
    for (int round = 0; round < 6; ++round) {
      RenderCamera camera;
      camera.position = view == 0 ? glm::vec3(0.f, 2.f, 0.f) : glm::vec3(0.f, 60.f, -40.f);
      const float pitch = view == 0 ? range(-5.f, 5.f) : range(30.f, 50.f);
      camera.rotation = glm::angleAxis(glm::radians(range(-20.f, 20.f)), glm::vec3(0.f, 1.f, 0.f)) *
                        glm::angleAxis(glm::radians(pitch), glm::vec3(1.f, 0.f, 0.f));
      const glm::mat4 viewProj = CameraMath::Projection(camera, 16.f / 9.f) * CameraMath::View(camera);
      OcclusionBuffer buffer;
      buffer.Begin(viewProj, camera.position, 192, 108);
      std::vector<glm::mat4> occluders;
      for (int i = 0; i < 25; ++i) {
        const glm::vec3 size(range(4.f, 20.f), range(3.f, 40.f), range(4.f, 20.f));
        const glm::mat4 box = OrientedBox({range(-50.f, 50.f), size.y * 0.5f, range(15.f, 90.f)}, size, range(0.f, 90.f));
        if (buffer.AddOccluder(box, kUnitCentre, kUnitHalf)) occluders.push_back(box);
      }
      for (int i = 0; i < 300; ++i) {
        const glm::vec3 size(range(0.5f, 6.f), range(0.5f, 6.f), range(0.5f, 6.f));
        const glm::mat4 box = OrientedBox({range(-70.f, 70.f), range(0.f, 20.f), range(20.f, 140.f)}, size, range(0.f, 90.f));
        if (!buffer.Hidden(box, kUnitCentre, kUnitHalf)) continue;
        ++hiddenSeen;
        for (int s = 0; s < 64; ++s) {
          // Corners first, then points on the faces.
          glm::vec3 local = s < 8 ? glm::vec3((s & 1) ? 0.5f : -0.5f, (s & 2) ? 0.5f : -0.5f, (s & 4) ? 0.5f : -0.5f)
                                  : glm::vec3(range(-0.5f, 0.5f), range(-0.5f, 0.5f), range(-0.5f, 0.5f));
          if (s >= 8) local[s % 3] = (s & 8) ? 0.5f : -0.5f;
          const glm::vec3 point(box * glm::vec4(local, 1.f));
          const glm::vec4 clip = viewProj * glm::vec4(point, 1.f);
          if (std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) continue;  // off the picture: never drawn
          const float distance = glm::length(point - camera.position);
          const glm::vec3 dir = (point - camera.position) / distance;
          bool covered = false;
          for (const glm::mat4& o : occluders) {
            const float t = entry(o, camera.position, dir);
            if (t >= 0.f && t < distance) covered = true;
          }
          ++checked;
          ASSERT_TRUE(covered) << "view " << view << " round " << round << " box " << i << " point " << s;
        }
      }
    }
  }
  EXPECT_GT(hiddenSeen, 100) << "the town hides a fair share of what stands in it";
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace sf
