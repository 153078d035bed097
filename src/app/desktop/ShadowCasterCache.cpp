/*
 * Plans each frame's shadow map by comparing the box and the casters' keys with what the previous
 * call left in box_, kept_ and last_. Update first checks that the old map is still usable, then
 * turns the box's movement and the patches into strips, then gives each caster a role against
 * them; where the old map does not pay, it hands over to Redraw. Both ways store the new box and
 * keys and let Place cut the strips into wrapped pieces. The state matches the map only if each
 * plan is carried out before the next is asked for.
 */
#include "app/desktop/ShadowCasterCache.h"

#include <cmath>
#include <cstring>

namespace sf::desktop {
namespace {

uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;  // FNV-1a
  }
  return h;
}

// Floor division: the multiple of `size` at or below `v`, for negative `v` too.
int WrapBase(int v, int size) {
  // Integer division rounds towards zero, so a negative v needs one step down: v = -3 with size =
  // 8 gives q = 0, then -8, while v = -8 stays -8.
  const int q = v / size;
  return (q * size > v ? q - 1 : q) * size;
}

}  // namespace

glm::ivec2 ShadowCasterCache::Corner(const Box& box) {
  const int half = box.size / 2;
  return {static_cast<int>(std::lround(box.origin.x / box.texel)) - half,
          static_cast<int>(std::lround(box.origin.y / box.texel)) - half};
}

std::vector<ShadowCasterCache::Piece> ShadowCasterCache::Pieces(const glm::ivec4& strip, glm::ivec2 corner,
                                                                int size) {
  // Along each axis the strip (at most the map's width) spans one wrap edge at most.
  struct Span {
    int from, to, origin;
  };
  auto cut = [size](int from, int to, std::vector<Span>& out) {
    const int base = WrapBase(from, size);
    if (to <= base + size) {
      out.push_back({from - base, to - base, base});
    } else {
      // With size 8, texels 6 to 11 become 6..8 at origin 0 and 0..3 at origin 8.
      out.push_back({from - base, size, base});
      out.push_back({0, to - base - size, base + size});
    }
  };
  std::vector<Piece> pieces;
  if (strip.z <= strip.x || strip.w <= strip.y) return pieces;
  std::vector<Span> xs, ys;
  cut(corner.x + strip.x, corner.x + strip.z, xs);
  cut(corner.y + strip.y, corner.y + strip.w, ys);
  for (const Span& y : ys)
    for (const Span& x : xs) pieces.push_back({{x.from, y.from, x.to, y.to}, {x.origin, y.origin}});
  return pieces;
}

void ShadowCasterCache::Place(Plan& plan, const Box& box) {
  const glm::ivec2 corner = Corner(box);
  // The remainder is never negative: a corner at -3 with size 8 has base -8 and ring place 5.
  plan.ring = corner - glm::ivec2(WrapBase(corner.x, box.size), WrapBase(corner.y, box.size));
  for (const glm::ivec4& s : plan.strips) {
    const std::vector<Piece> p = Pieces(s, corner, box.size);
    plan.pieces.insert(plan.pieces.end(), p.begin(), p.end());
  }
}

uint64_t ShadowCasterCache::Key(const void* mesh, bool twoSided, const glm::mat4& world) {
  uint64_t h = 14695981039346656037ull;
  // The address stands for the mesh, so new geometry at the same address does not change the key.
  const uintptr_t m = reinterpret_cast<uintptr_t>(mesh);
  h = HashBytes(h, &m, sizeof(m));
  const unsigned char sides = twoSided ? 1 : 0;
  h = HashBytes(h, &sides, 1);
  return HashBytes(h, &world[0][0], sizeof(float) * 16);
}

void ShadowCasterCache::Forget() {
  valid_ = false;
  kept_.clear();
  last_.clear();
}

bool ShadowCasterCache::Compatible(const Box& box) const {
  // Compared exactly, as the stored depths hold for one scale, direction and depth origin. x and y
  // may differ, since the wrapped map takes up that movement.
  return box.size == box_.size && box.texel == box_.texel && box.sun == box_.sun && box.origin.z == box_.origin.z;
}

bool ShadowCasterCache::Touches(const Box& box, const Footprint& f) const {
  const float half = 0.5f * static_cast<float>(box.size) * box.texel;
  return std::abs(f.centre.x - box.origin.x) <= half + f.reach && std::abs(f.centre.y - box.origin.y) <= half + f.reach;
}

ShadowCasterCache::Plan ShadowCasterCache::Redraw(const Box& box, const std::vector<Caster>& casters) {
  Plan plan;
  plan.action = Action::Redraw;
  plan.strips.push_back({0, 0, box.size, box.size});
  plan.roles.reserve(casters.size());
  kept_.clear();
  std::unordered_set<uint64_t> keys;
  keys.reserve(casters.size());
  for (const Caster& c : casters) {
    keys.insert(c.key);
    const Footprint f{c.centre, c.reach};
    // last_ must still hold the previous frame's keys here, so it is replaced only after the loop.
    // Right after Forget it is empty: every caster in the box is Drawn and none is kept.
    const bool still = last_.count(c.key) > 0;
    if (!Touches(box, f)) {
      plan.roles.push_back(Role::Outside);
    } else {
      plan.roles.push_back(still ? Role::ToKeep : Role::Drawn);
      if (still) kept_.emplace(c.key, f);
    }
  }
  valid_ = true;
  box_ = box;
  last_ = std::move(keys);
  Place(plan, box);
  return plan;
}

ShadowCasterCache::Plan ShadowCasterCache::Update(const Box& box, const std::vector<Caster>& casters,
                                                  const std::vector<glm::ivec4>& patches) {
  if (!valid_ || !Compatible(box)) return Redraw(box, casters);
  const glm::ivec2 shift(static_cast<int>(std::lround((box.origin.x - box_.origin.x) / box.texel)),
                         static_cast<int>(std::lround((box.origin.y - box_.origin.y) / box.texel)));
  const int n = box.size;
  // A box that moved by half the map or more keeps less than it draws anew.
  if (std::abs(shift.x) * 2 >= n || std::abs(shift.y) * 2 >= n) return Redraw(box, casters);

  std::unordered_set<uint64_t> keys;
  keys.reserve(casters.size());
  for (const Caster& c : casters) keys.insert(c.key);
  // The box test comes first, so a caster whose kept place is now outside the box may move or
  // vanish without a redraw.
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (!Touches(box, it->second)) {
      it = kept_.erase(it);  // left the box with the texels that slid out
    } else if (!keys.count(it->first)) {
      return Redraw(box, casters);  // moved or went while its depth is still in the map
    } else {
      ++it;
    }
  }

  Plan plan;
  plan.action = shift == glm::ivec2(0) ? Action::Keep : Action::Shift;
  plan.shift = shift;
  // For n = 1024 and shift (3, -2) the strips are columns 1021..1024 at full height, then rows
  // 0..2 over columns 0..1021; the narrowed span keeps the shared corner from being listed twice.
  int x0 = 0, x1 = n;  // the columns the kept map still covers
  if (shift.x > 0) {
    plan.strips.push_back({n - shift.x, 0, n, n});
    x1 = n - shift.x;
  } else if (shift.x < 0) {
    plan.strips.push_back({0, 0, -shift.x, n});
    x0 = -shift.x;
  }
  if (shift.y > 0) plan.strips.push_back({x0, n - shift.y, x1, n});
  else if (shift.y < 0) plan.strips.push_back({x0, 0, x1, -shift.y});
  const glm::ivec2 boxCorner = Corner(box);
  for (const glm::ivec4& p : patches) {
    const glm::ivec4 r = glm::clamp(p - glm::ivec4(boxCorner, boxCorner), 0, n);
    if (r.z > r.x && r.w > r.y) plan.strips.push_back(r);
  }

  const glm::vec2 corner = glm::vec2(box.origin) - 0.5f * static_cast<float>(n) * box.texel;
  auto inStrips = [&](const Caster& c) {
    const glm::vec2 t = (c.centre - corner) / box.texel;
    const float r = c.reach / box.texel + 1.f;
    for (const glm::ivec4& s : plan.strips)
      if (t.x + r > static_cast<float>(s.x) && t.x - r < static_cast<float>(s.z) && t.y + r > static_cast<float>(s.y) &&
          t.y - r < static_cast<float>(s.w))
        return true;
    return false;
  };
  size_t stillButDrawn = 0;
  plan.roles.reserve(casters.size());
  for (const Caster& c : casters) {
    const Footprint f{c.centre, c.reach};
    if (!Touches(box, f)) {
      plan.roles.push_back(Role::Outside);
    } else if (kept_.count(c.key)) {
      // A kept caster must be drawn again where a strip is cleared through it, or its shadow would
      // have a hole there.
      plan.roles.push_back(inStrips(c) ? Role::ToKeep : Role::Kept);
    } else if (last_.count(c.key) && !Touches(box_, f)) {
      // Came into the box standing still: all of it that lies in the box lies in the new strips.
      plan.roles.push_back(Role::ToKeep);
      kept_.emplace(c.key, f);
    } else {
      plan.roles.push_back(Role::Drawn);
      // It stood in the old box without being kept, so its depth is missing from the map outside
      // the strips. With 80 casters, 10 such ones are tolerated and 11 bring the redraw.
      if (last_.count(c.key)) ++stillButDrawn;
    }
  }
  // Casters that stopped moving are drawn every frame until the map is redrawn with them; once
  // they are an eighth of the casters, a redraw pays.
  if (stillButDrawn * 8 > casters.size()) return Redraw(box, casters);
  // Stored only now: the roles above need the old box and keys, and a late Redraw needs the old
  // keys.
  box_ = box;
  last_ = std::move(keys);
  Place(plan, box);
  return plan;
}

}  // namespace sf::desktop
