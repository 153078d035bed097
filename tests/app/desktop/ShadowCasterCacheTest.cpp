// Planning the sun's map from the one kept from earlier frames: what stood still is kept, what
// moves is drawn every frame, the strips the box slides into and the patches what moved covered
// are drawn at their wrapped places, and a kept caster that moves while its shadow is still in
// the box makes the kept map stale.
#include "app/desktop/ShadowCasterCache.h"

#include <gtest/gtest.h>

#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace sf::desktop {
namespace {

using Action = ShadowCasterCache::Action;
using Role = ShadowCasterCache::Role;

constexpr float kTexel = 0.1f;  // a 100-texel map 10 m across
constexpr int kSize = 100;

ShadowCasterCache::Box BoxAt(int texelX, int texelY) {
  return {{texelX * kTexel, texelY * kTexel, 30.f}, {0.f, -1.f, 0.f}, kTexel, kSize};
}

ShadowCasterCache::Caster At(float x, float y, float reach = 0.5f) {
  const glm::mat4 world = glm::translate(glm::mat4(1.f), {x, 0.f, y});
  return {ShadowCasterCache::Key(nullptr, false, world), {x, y}, reach};
}

TEST(ShadowCasterCacheTest, WhatStandsStillIsKeptAndWhatMovesIsDrawn) {
  ShadowCasterCache cache;
  std::vector<ShadowCasterCache::Caster> casters = {At(-2.f, 1.f), At(0.f, 0.f), At(3.f, -2.f)};
  ShadowCasterCache::Plan plan = cache.Update(BoxAt(0, 0), casters);
  EXPECT_EQ(plan.action, Action::Redraw);
  EXPECT_EQ(plan.roles, std::vector<Role>(3, Role::Drawn)) << "nothing has stood still yet";

  plan = cache.Update(BoxAt(0, 0), casters);
  EXPECT_EQ(plan.action, Action::Redraw);
  EXPECT_EQ(plan.roles, std::vector<Role>(3, Role::ToKeep));
  ASSERT_EQ(plan.strips.size(), 1u);
  EXPECT_EQ(plan.strips[0], glm::ivec4(0, 0, kSize, kSize));

  plan = cache.Update(BoxAt(0, 0), casters);
  EXPECT_EQ(plan.action, Action::Keep);
  EXPECT_TRUE(plan.strips.empty());
  EXPECT_EQ(plan.roles, std::vector<Role>(3, Role::Kept));

  // A newcomer is drawn every frame while it moves; the kept ones stay kept.
  for (float x : {1.f, 1.3f, 1.6f}) {
    casters.resize(3);
    casters.push_back(At(x, 2.f));
    plan = cache.Update(BoxAt(0, 0), casters);
    EXPECT_EQ(plan.action, Action::Keep);
    EXPECT_EQ(plan.roles, (std::vector<Role>{Role::Kept, Role::Kept, Role::Kept, Role::Drawn}));
  }
  // A kept caster that moves while in the box: the kept map is stale and drawn afresh, without it
  // and with the newcomer, which has now stood still for two frames.
  casters[1] = At(0.2f, 0.f);
  plan = cache.Update(BoxAt(0, 0), casters);
  EXPECT_EQ(plan.action, Action::Redraw);
  EXPECT_EQ(plan.roles, (std::vector<Role>{Role::ToKeep, Role::Drawn, Role::ToKeep, Role::ToKeep}));
  EXPECT_EQ(cache.Kept(), 3u);
}

TEST(ShadowCasterCacheTest, SlidingBoxDrawsOnlyTheStripsThatCameIn) {
  struct Case {
    glm::ivec2 move;
    Action action;
    std::vector<glm::ivec4> strips;
  };
  const Case cases[] = {
      {{0, 0}, Action::Keep, {}},
      {{3, 0}, Action::Shift, {{kSize - 3, 0, kSize, kSize}}},
      {{0, -4}, Action::Shift, {{0, 0, kSize, 4}}},
      {{-2, 5}, Action::Shift, {{0, 0, 2, kSize}, {2, kSize - 5, kSize, kSize}}},
      {{kSize / 2, 0}, Action::Redraw, {{0, 0, kSize, kSize}}},
  };
  for (const Case& c : cases) {
    ShadowCasterCache cache;
    // A caster by the right edge, one in the middle, one standing just outside the box on the
    // right, and a newcomer below the box.
    const std::vector<ShadowCasterCache::Caster> casters = {At(4.85f, 0.f, 0.1f), At(0.f, 0.f, 0.2f),
                                                            At(5.5f, 0.f, 0.2f)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Update(BoxAt(0, 0), casters).roles[2], Role::Outside);
    std::vector<ShadowCasterCache::Caster> moved = casters;
    moved.push_back(At(0.f, -5.6f, 0.5f));
    ShadowCasterCache::Plan plan = cache.Update(BoxAt(c.move.x, c.move.y), moved);
    SCOPED_TRACE(testing::Message() << "moved by " << c.move.x << ", " << c.move.y);
    EXPECT_EQ(plan.action, c.action);
    EXPECT_EQ(plan.strips, c.strips);
    EXPECT_EQ(plan.shift, c.action == Action::Redraw ? glm::ivec2(0) : c.move);
    if (c.action == Action::Redraw) continue;
    // The edge caster lies in the strip when the box slid right, and the one that stood outside
    // comes in by that strip: all of it in the box lies there. The newcomer was not seen before.
    EXPECT_EQ(plan.roles[0], c.move.x > 0 ? Role::ToKeep : Role::Kept);
    EXPECT_EQ(plan.roles[1], Role::Kept);
    EXPECT_EQ(plan.roles[2], c.move.x > 0 ? Role::ToKeep : Role::Outside);
    EXPECT_EQ(plan.roles[3], c.move.y < 0 ? Role::Drawn : Role::Outside) << "not seen standing still yet";
  }
}

TEST(ShadowCasterCacheTest, KeptCasterGoneFromTheBoxNeedsNoRedraw) {
  ShadowCasterCache cache;
  const std::vector<ShadowCasterCache::Caster> casters = {At(-4.8f, 0.f, 0.1f), At(0.f, 0.f, 0.1f)};
  for (int i = 0; i < 3; ++i) cache.Update(BoxAt(0, 0), casters);
  ASSERT_EQ(cache.Kept(), 2u);
  // The box slides right by 2 m: the caster by the left edge is out of it and out of the list.
  const ShadowCasterCache::Plan plan = cache.Update(BoxAt(20, 0), {casters[1]});
  EXPECT_EQ(plan.action, Action::Shift);
  EXPECT_EQ(cache.Kept(), 1u);
  // A different sun, size or depth range cannot reuse the kept map.
  ShadowCasterCache::Box other = BoxAt(20, 0);
  other.origin.z += 25.f;
  EXPECT_EQ(cache.Update(other, {casters[1]}).action, Action::Redraw);
}

// Where last frame's moving casters were drawn is cleared and drawn again with what stands still:
// the kept casters that reach there are drawn into it, the others stay kept.
TEST(ShadowCasterCacheTest, WhereMovingCastersWereIsDrawnAgainWithWhatStandsStill) {
  ShadowCasterCache cache;
  const std::vector<ShadowCasterCache::Caster> casters = {At(0.f, 0.f, 0.2f), At(3.f, 0.f, 0.2f)};
  for (int i = 0; i < 3; ++i) cache.Update(BoxAt(0, 0), casters);
  // Absolute texels: the box's corner is at (-50, -50); the second caster stands at (30, 0).
  const std::vector<glm::ivec4> patches = {{28, -2, 33, 3}, {45, -5, 60, 5}, {70, 0, 80, 10}};
  ShadowCasterCache::Plan plan = cache.Update(BoxAt(0, 0), casters, patches);
  EXPECT_EQ(plan.action, Action::Keep);
  EXPECT_EQ(plan.strips, (std::vector<glm::ivec4>{{78, 48, 83, 53}, {95, 45, 100, 55}})) << "clipped to the box";
  EXPECT_EQ(plan.roles, (std::vector<Role>{Role::Kept, Role::ToKeep}));
  EXPECT_EQ(cache.Kept(), 2u);
  // Sliding too: the patches come after the strip that came in.
  plan = cache.Update(BoxAt(2, 0), casters, {{28, -2, 33, 3}});
  EXPECT_EQ(plan.strips, (std::vector<glm::ivec4>{{98, 0, 100, 100}, {76, 48, 81, 53}}));
  // A redraw draws the whole map whatever the patches.
  ShadowCasterCache::Box other = BoxAt(2, 0);
  other.sun = {0.f, -1.f, 0.1f};
  EXPECT_EQ(cache.Update(other, casters, patches).strips, (std::vector<glm::ivec4>{{0, 0, kSize, kSize}}));
}

// Where the box's strips land in the wrapped map: cut at its wrap edges, each piece drawn with the
// projection that starts at a whole multiple of the map's width.
TEST(ShadowCasterCacheTest, StripsAreCutIntoPiecesAtTheWrapEdges) {
  using Piece = ShadowCasterCache::Piece;
  struct Case {
    int size;
    glm::ivec2 from, to;  ///< the box's centre, texels, before and after
    Action action;
    glm::ivec2 ring;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      // The box's corner on the wrap edge: the column that came in on the right wraps to the left.
      {100, {50, 50}, {53, 50}, Action::Shift, {3, 0}, {{{0, 0, 3, 100}, {100, 0}}}},
      // The wrap edge across the middle: the column is cut in two along y.
      {100, {0, 0}, {3, 0}, Action::Shift, {53, 50}, {{{50, 50, 53, 100}, {0, -100}}, {{50, 0, 53, 50}, {0, 0}}}},
      // Both ways: a column and a row, each cut in two.
      {100, {0, 0}, {-2, 5}, Action::Shift, {48, 55},
       {{{48, 55, 50, 100}, {-100, -100}}, {{48, 0, 50, 55}, {-100, 0}}, {{50, 50, 100, 55}, {-100, 0}},
        {{0, 50, 48, 55}, {0, 0}}}},
      // A row that came in below the corner's wrap edge lands at the top.
      {64, {32, 32}, {32, 28}, Action::Shift, {0, 60}, {{{0, 60, 64, 64}, {0, -64}}}},
      // A redraw: the whole map in four pieces.
      {64, {-22, -40}, {10, -40}, Action::Redraw, {42, 56},
       {{{42, 56, 64, 64}, {-64, -128}}, {{0, 56, 42, 64}, {0, -128}}, {{42, 0, 64, 56}, {-64, -64}},
        {{0, 0, 42, 56}, {0, -64}}}},
      // A redraw with the corner on wrap edges both ways: one piece.
      {64, {-32, -32}, {-32 + 64 * 3, 32 - 64}, Action::Redraw, {0, 0}, {{{0, 0, 64, 64}, {128, -64}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " texels, from " << c.from.x << "," << c.from.y << " to " << c.to.x
                                    << "," << c.to.y);
    auto box = [&](glm::ivec2 at) {
      return ShadowCasterCache::Box{{at.x * kTexel, at.y * kTexel, 30.f}, {0.f, -1.f, 0.f}, kTexel, c.size};
    };
    ShadowCasterCache cache;
    cache.Update(box(c.from), {});
    const ShadowCasterCache::Plan plan = cache.Update(box(c.to), {});
    EXPECT_EQ(plan.action, c.action);
    EXPECT_EQ(plan.ring, c.ring);
    EXPECT_EQ(plan.pieces, c.pieces);
    // Every texel of the strips is drawn once, at the place it wraps to, and nothing else is.
    const glm::ivec2 corner = ShadowCasterCache::Corner(box(c.to));
    std::map<std::pair<int, int>, int> drawn;
    for (const Piece& p : plan.pieces) {
      EXPECT_EQ(((p.origin.x % c.size) + c.size) % c.size, 0);
      EXPECT_EQ(((p.origin.y % c.size) + c.size) % c.size, 0);
      for (int y = p.scissor.y; y < p.scissor.w; ++y)
        for (int x = p.scissor.x; x < p.scissor.z; ++x) ++drawn[{p.origin.x + x, p.origin.y + y}];
    }
    size_t inStrips = 0;
    for (const glm::ivec4& s : plan.strips)
      for (int y = s.y; y < s.w; ++y)
        for (int x = s.x; x < s.z; ++x) {
          ++inStrips;
          EXPECT_EQ((drawn[{corner.x + x, corner.y + y}]), 1) << "box texel " << x << "," << y;
        }
    EXPECT_EQ(drawn.size(), inStrips);
  }
}

}  // namespace
}  // namespace sf::desktop
