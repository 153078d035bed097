#include "platform/physics/CharacterMoverImpl.h"
#include "platform/physics/SegmentHits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

namespace sf {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kTiny = 1e-5f;
constexpr int kMaxSlideIterations = 5;
// Added to the capsule's bounds before asking whether anything is near, metres.
constexpr float kBoundsSlack = 1e-3f;
// Overlaps shallower than this (a negative depth, metres) are left alone.
constexpr float kShallowest = -1e-4f;
}  // namespace

// Nearest blocking hit of a capsule sweep. Hits on surfaces the capsule moves away from or along
// are skipped: they are contacts the capsule already rests against, not obstacles.
struct CharacterSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  CharacterSweepCallback(const CharacterMover& m, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), mover(m), direction((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                           : result.m_hitCollisionObject->getWorldTransform()
                                                     .getBasis() * result.m_hitNormalLocal;
    if (n.dot(direction) >= -1e-4f) return btScalar(1.0);
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const CharacterMover& mover;
  btVector3 direction;
};

struct CharacterRayCallback : btCollisionWorld::ClosestRayResultCallback {
  CharacterRayCallback(const CharacterMover& m, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), mover(m) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on big ground boxes
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  const CharacterMover& mover;
};

// Deepest overlap of the capsule with anything solid.
struct CharacterContactCallback : btCollisionWorld::ContactResultCallback {
  CharacterContactCallback(const CharacterMover& m, const btCollisionObject* p)
      : mover(m), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = cp.getDistance();
    if (depth < deepest) {
      deepest = depth;
      // Bullet's normal points from object 1 toward object 0.
      const btVector3 n = (w0->getCollisionObject() == probe) ? cp.m_normalWorldOnB
                                                              : -cp.m_normalWorldOnB;
      pushNormal = ToGlm(n);
    }
    return 0;
  }

  const CharacterMover& mover;
  const btCollisionObject* probe;
  float deepest = kShallowest;
  glm::vec3 pushNormal{0.0f};
};

CharacterMover::CharacterMover(PhysicsWorldImpl& world, BodyRecord& record)
    : world_(world),
      record_(record),
      slot_(world.SlotOf(record)),
      shape_(record.characterState.radius,
             std::max(0.0f, record.characterState.height - 2.0f * record.characterState.radius)),
      radius_(record.characterState.radius),
      half_(std::max(0.0f, record.characterState.height * 0.5f - record.characterState.radius)) {}

bool CharacterMover::Blocks(const btCollisionObject* obj) const {
  const BodyRecord* r = world_.RecordOf(obj);
  if (!r || r == &record_ || r->trigger) return false;
  if ((record_.mask & (1u << uint32_t(r->layer))) == 0) return false;
  if ((r->mask & (1u << uint32_t(record_.layer))) == 0) return false;
  return !world_.Ignored(slot_, world_.SlotOf(*r));
}

namespace {

struct BoundsCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

/// World bounds of a body's shapes as they are, without the margins the broadphase adds.
void ExactBounds(const BodyRecord& r, btVector3& mn, btVector3& mx) {
  const btTransform& bodyT = r.body->getWorldTransform();
  if (r.shapes.empty() || r.mesh || r.shapes[0].type == ShapeType::Mesh) {
    r.body->getCollisionShape()->getAabb(bodyT, mn, mx);  // meshes and hulls: Bullet's own
    return;
  }
  mn.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  mx = -mn;
  for (const ShapeDesc& sd : r.shapes) {
    const btTransform t = r.compound ? bodyT * btTransform(ToBt(sd.rotation), ToBt(sd.center)) : bodyT;
    const btMatrix3x3& basis = t.getBasis();
    btVector3 extent;
    switch (sd.type) {
      case ShapeType::Box:
        extent = basis.absolute() * ToBt(sd.halfExtents);
        break;
      case ShapeType::Sphere:
        extent.setValue(sd.radius, sd.radius, sd.radius);
        break;
      case ShapeType::Capsule: {
        const float half = std::max(0.0f, sd.height * 0.5f - sd.radius);
        const btVector3 axis = basis.getColumn(1) * half;
        extent = btVector3(std::abs(axis.x()), std::abs(axis.y()), std::abs(axis.z())) +
                 btVector3(sd.radius, sd.radius, sd.radius);
        break;
      }
      case ShapeType::Mesh:
        r.body->getCollisionShape()->getAabb(bodyT, mn, mx);
        return;
    }
    mn.setMin(t.getOrigin() - extent);
    mx.setMax(t.getOrigin() + extent);
  }
}

}  // namespace

void CharacterMover::CollectBlockers(const btVector3& mn, const btVector3& mx, std::vector<Blocker>& out) const {
  BoundsCallback near;
  world_.broadphase->aabbTest(mn, mx, near);
  out.clear();
  for (const btCollisionObject* obj : near.objects) {
    if (!Blocks(obj)) continue;
    Blocker b{world_.RecordOf(obj), {}, {}};
    ExactBounds(*b.record, b.min, b.max);
    if (TestAabbAgainstAabb2(mn, mx, b.min, b.max)) out.push_back(b);
  }
}

void CharacterMover::GatherBlockers(glm::vec3 lo, glm::vec3 hi) {
  gatheredMin_ = ToBt(lo);
  gatheredMax_ = ToBt(hi);
  CollectBlockers(gatheredMin_, gatheredMax_, gathered_);
  haveGathered_ = true;
}

const std::vector<const CharacterMover::Blocker*>& CharacterMover::BlockersNear(glm::vec3 lo,
                                                                                glm::vec3 hi) const {
  const btVector3 mn = ToBt(lo), mx = ToBt(hi);
  nearScratch_.clear();
  const bool inside = haveGathered_ && mn.x() >= gatheredMin_.x() && mn.y() >= gatheredMin_.y() &&
                      mn.z() >= gatheredMin_.z() && mx.x() <= gatheredMax_.x() &&
                      mx.y() <= gatheredMax_.y() && mx.z() <= gatheredMax_.z();
  if (inside) {
    for (const Blocker& b : gathered_)
      if (TestAabbAgainstAabb2(mn, mx, b.min, b.max)) nearScratch_.push_back(&b);
    return nearScratch_;
  }
  CollectBlockers(mn, mx, fresh_);
  for (const Blocker& b : fresh_) nearScratch_.push_back(&b);
  return nearScratch_;
}

namespace {

/// The world transform of a body's only shape.
btTransform OnlyShapeTransform(const BodyRecord& r) {
  const btTransform& bodyT = r.body->getWorldTransform();
  if (!r.compound) return bodyT;
  const ShapeDesc& s = r.shapes[0];
  return bodyT * btTransform(ToBt(s.rotation), ToBt(s.center));
}

// How far from straight up an axis may be and still count as upright: about 0.025 degrees,
// which moves the end of a metre-long axis by less than half a millimetre.
constexpr float kUprightCos = 1.0f - 1e-7f;

}  // namespace

std::optional<CharacterMover::UprightCapsule> CharacterMover::AsUprightCapsule(const BodyRecord& r) {
  if (r.mesh || r.shapes.size() != 1 || r.shapes[0].type != ShapeType::Capsule) return std::nullopt;
  const btTransform t = OnlyShapeTransform(r);
  if (t.getBasis().getColumn(1).y() < kUprightCos) return std::nullopt;
  const ShapeDesc& s = r.shapes[0];
  return UprightCapsule{ToGlm(t.getOrigin()), s.radius, std::max(0.0f, s.height * 0.5f - s.radius)};
}

std::optional<float> CharacterMover::LevelTop(const BodyRecord& r) {
  if (r.mesh || r.shapes.size() != 1 || r.shapes[0].type != ShapeType::Box) return std::nullopt;
  const btTransform t = OnlyShapeTransform(r);
  if (t.getBasis().getColumn(1).y() < kUprightCos) return std::nullopt;  // its top is not level
  return t.getOrigin().y() + r.shapes[0].halfExtents.y;
}

bool CharacterMover::AnyUprightCapsule(const std::vector<const Blocker*>& near) {
  return std::any_of(near.begin(), near.end(), [](const Blocker* b) { return AsUprightCapsule(*b->record).has_value(); });
}

bool CharacterMover::DropOntoFlatTop(const BodyRecord& r, glm::vec3 from, glm::vec3 to, Hit& out) const {
  const std::optional<float> top = LevelTop(r);
  if (!top) return false;
  if (from.x != to.x || from.z != to.z || !(to.y < from.y)) return false;
  const glm::vec3 half = r.shapes[0].halfExtents;
  const btVector3 local = OnlyShapeTransform(r).invXform(ToBt(from));
  // The whole footprint over the top face, well clear of its edges: the first contact can only be
  // the capsule's bottom on that face.
  const float clear = radius_ + 0.05f;
  if (std::abs(local.x()) > half.x - clear || std::abs(local.z()) > half.z - clear) return false;
  const float bottom = from.y - Extent().y;
  if (bottom < *top) return false;  // already inside: Bullet decides
  const float length = from.y - to.y;
  const float gap = bottom - *top;
  out = Hit{};
  if (gap > length) return true;  // falls short of it
  out.hit = true;
  out.fraction = gap / length;
  out.normal = glm::vec3(0.0f, 1.0f, 0.0f);
  out.point = glm::vec3(from.x, *top, from.z);
  out.centre = from + (to - from) * out.fraction;
  return true;
}

bool CharacterMover::SweepAgainstCapsule(const UprightCapsule& other, glm::vec3 from, glm::vec3 to,
                                         Hit& out) const {
  // Two upright capsules touch where the mover's centre comes within the sum of the radii of
  // the other's axis stretched by the mover's own straight part: a point against a capsule.
  const float radius = radius_ + other.radius, half = half_ + other.half;
  const glm::vec3 a = from - other.centre, d = to - from;
  const glm::vec3 axis(0.0f, std::clamp(a.y, -half, half), 0.0f);
  if (glm::length(a - axis) <= radius) return false;  // already overlapping: Bullet decides
  out = Hit{};
  const std::optional<LocalHit> h = RayCapsule(radius, half, a, d);
  // A touch while moving along or away from the surface is no obstacle (as in Bullet's sweep).
  if (!h || glm::dot(h->normal, glm::normalize(d)) >= -1e-4f) return true;
  out.hit = true;
  out.fraction = h->t;
  out.normal = h->normal;
  out.centre = from + d * h->t;
  // The touching point: on the mover's axis where the two straight parts face each other (the
  // middle of their common height), or its nearer end, then out to its surface.
  const float lo = std::max(out.centre.y - half_, other.centre.y - other.half);
  const float hi = std::min(out.centre.y + half_, other.centre.y + other.half);
  const float y = lo <= hi ? 0.5f * (lo + hi)
                           : (out.centre.y > other.centre.y ? out.centre.y - half_ : out.centre.y + half_);
  out.point = glm::vec3(out.centre.x, y, out.centre.z) - out.normal * radius_;
  return true;
}

bool CharacterMover::ExactSweep(const std::vector<const Blocker*>& near, glm::vec3 from, glm::vec3 to,
                                Hit& out) const {
  out = Hit{};
  const float lowest = std::min(from.y, to.y) - Extent().y;
  for (const Blocker* b : near) {
    Hit h;
    if (const std::optional<float> top = LevelTop(*b->record)) {
      if (lowest >= *top) continue;  // the capsule stays above the box all the way
      if (!DropOntoFlatTop(*b->record, from, to, h)) return false;
    } else if (const std::optional<UprightCapsule> c = AsUprightCapsule(*b->record)) {
      if (!SweepAgainstCapsule(*c, from, to, h)) return false;
    } else {
      return false;
    }
    if (h.hit && (!out.hit || h.fraction < out.fraction)) out = h;
  }
  return true;
}

bool CharacterMover::ExactOverlap(const std::vector<const Blocker*>& near, glm::vec3 pos, float& deepest,
                                  glm::vec3& pushNormal) const {
  deepest = kShallowest;
  pushNormal = glm::vec3(0.0f);
  for (const Blocker* b : near) {
    if (const std::optional<float> top = LevelTop(*b->record)) {
      if (pos.y - Extent().y >= *top + kShallowest) continue;  // standing above it
      return false;
    }
    const std::optional<UprightCapsule> c = AsUprightCapsule(*b->record);
    if (!c) return false;
    // The closest points of the two upright straight parts, and how far apart they are.
    const glm::vec3 d = pos - c->centre;
    const float gap = std::max(0.0f, std::abs(d.y) - (half_ + c->half));
    const glm::vec3 apart(d.x, d.y < 0.0f ? -gap : gap, d.z);
    const float distance = glm::length(apart);
    if (distance < 1e-6f) return false;  // one axis on the other: no way out to prefer
    const float depth = distance - (radius_ + c->radius);
    if (depth < deepest) {
      deepest = depth;
      pushNormal = apart / distance;
    }
  }
  return true;
}

uint32_t CharacterMover::Classify(glm::vec3 n) const {
  const float walkable = record_.characterState.slopeLimitCos;
  if (n.y >= walkable) return CharacterCollisionBelow;
  if (n.y <= -walkable) return CharacterCollisionAbove;
  return CharacterCollisionSides;
}

CharacterMover::Hit CharacterMover::Sweep(glm::vec3 from, glm::vec3 to) const {
  Hit out;
  if (glm::length(to - from) < kTiny) return out;
  // Nothing solid near the swept capsule: no hit, without Bullet's sweep. Most moves over open
  // ground end here.
  const glm::vec3 reach = Extent() + glm::vec3(kBoundsSlack);
  const std::vector<const Blocker*>& near = BlockersNear(glm::min(from, to) - reach, glm::max(from, to) + reach);
  if (near.empty()) return out;
  // Standing on, or dropping onto, one level box (the ground, a roof): its top face, exactly.
  if (near.size() == 1 && DropOntoFlatTop(*near[0]->record, from, to, out)) return out;
  // Among other upright capsules (characters, robots), with at most level boxes below: the exact
  // answer, also without Bullet.
  if (AnyUprightCapsule(near) && ExactSweep(near, from, to, out)) return out;
  const btVector3 a = ToBt(from), b = ToBt(to);
  CharacterSweepCallback cb(*this, a, b);
  const btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
  world_.world->convexSweepTest(&shape_, ta, tb, cb, 0.0f);
  if (!cb.hasHit()) return out;
  out.hit = true;
  out.fraction = float(cb.m_closestHitFraction);
  out.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  out.point = ToGlm(cb.m_hitPointWorld);
  out.centre = from + (to - from) * out.fraction;
  return out;
}

bool CharacterMover::Walkable(const Hit& hit) const {
  const float walkable = record_.characterState.slopeLimitCos;
  if (!hit.hit) return false;
  if (hit.normal.y >= walkable) return true;
  if (hit.normal.y <= 0.01f) return false;
  // Probe the surface just beyond the touched point, seen from above.
  glm::vec3 away = hit.point - hit.centre;
  away.y = 0.0f;
  if (glm::length(away) < kTiny) return false;
  away = glm::normalize(away);
  const glm::vec3 from = hit.point + away * 0.02f + kUp * 0.05f;
  const glm::vec3 to = from - kUp * 0.1f;
  CharacterRayCallback cb(*this, ToBt(from), ToBt(to));
  world_.world->rayTest(ToBt(from), ToBt(to), cb);
  return cb.hasHit() && glm::normalize(ToGlm(cb.m_hitNormalWorld)).y >= walkable;
}

glm::vec3 CharacterMover::Depenetrate(glm::vec3 pos) const {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCapsuleShape*>(&shape_));
  for (int i = 0; i < 4; ++i) {
    // An overlap needs the bounds to overlap: a capsule clear of everything has nothing to leave.
    const std::vector<const Blocker*>& near =
        BlockersNear(pos - Extent() - glm::vec3(kBoundsSlack), pos + Extent() + glm::vec3(kBoundsSlack));
    if (near.empty()) break;
    float deepest = 0.0f;
    glm::vec3 push(0.0f);
    if (!AnyUprightCapsule(near) || !ExactOverlap(near, pos, deepest, push)) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
      CharacterContactCallback cb(*this, &probe);
      world_.world->contactTest(&probe, cb);
      deepest = cb.deepest;
      push = cb.pushNormal;
    }
    if (push == glm::vec3(0.0f)) break;
    pos += push * (-deepest + 1e-3f);
  }
  return pos;
}

glm::vec3 CharacterMover::Slide(glm::vec3 pos, glm::vec3 displacement, bool horizontalPass,
                                uint32_t& flags) const {
  const float skin = record_.characterState.skinWidth;
  const glm::vec3 original = displacement;
  glm::vec3 planes[2];
  int planeCount = 0;
  for (int iter = 0; iter < kMaxSlideIterations; ++iter) {
    const float len = glm::length(displacement);
    if (len < kTiny) break;
    const glm::vec3 dir = displacement / len;
    const Hit hit = Sweep(pos, pos + displacement);
    if (!hit.hit) {
      pos += displacement;
      break;
    }
    const float travel = std::max(0.0f, len * hit.fraction - skin);
    pos += dir * travel;
    flags |= Classify(hit.normal);

    glm::vec3 n = hit.normal;
    // Walking must not climb walls or slopes that are too steep: treat them as upright.
    if (horizontalPass && n.y < record_.characterState.slopeLimitCos) {
      const glm::vec3 flat(n.x, 0.0f, n.z);
      if (glm::length(flat) > kTiny) n = glm::normalize(flat);
    }
    glm::vec3 rest = dir * (len - travel);
    rest -= n * glm::dot(rest, n);
    if (planeCount == 1 && glm::dot(rest, planes[0]) < 0.0f) {
      // Pushed back into the first surface: follow the crease between the two.
      const glm::vec3 crease = glm::cross(planes[0], n);
      const float c2 = glm::dot(crease, crease);
      rest = c2 > kTiny ? crease * (glm::dot(crease, rest) / c2) : glm::vec3(0.0f);
    }
    if (planeCount < 2) planes[planeCount++] = n;
    else break;  // a corner of three surfaces: stop here
    if (glm::dot(rest, original) <= 0.0f) break;  // never bounce backwards
    displacement = rest;
  }
  return pos;
}

glm::vec3 CharacterMover::MoveVertically(glm::vec3 pos, float dy, float groundSnap,
                                         uint32_t& flags) const {
  const CharacterState& cs = record_.characterState;
  if (dy > 0.0f) return Slide(pos, kUp * dy, false, flags);

  // Moving down (or not at all): look a little further than the move so that resting within the
  // skin gap of the ground counts as standing on it.
  const float reach = -dy + std::max(groundSnap, 2.0f * cs.skinWidth);
  const Hit hit = Sweep(pos, pos - kUp * reach);
  if (Walkable(hit)) {
    const float travel = std::max(0.0f, reach * hit.fraction - cs.skinWidth);
    flags |= CharacterCollisionBelow;
    return pos - kUp * travel;
  }
  if (dy == 0.0f) return pos;
  // Free fall, or a steep slope that the capsule slides down.
  return Slide(pos, kUp * dy, false, flags);
}

glm::vec3 CharacterMover::TryStep(glm::vec3 start, glm::vec3 horizontal, glm::vec3 flatEnd,
                                  uint32_t& flags) const {
  const CharacterState& cs = record_.characterState;
  const Hit up = Sweep(start, start + kUp * cs.stepOffset);
  const float rise = up.hit ? std::max(0.0f, cs.stepOffset * up.fraction - cs.skinWidth)
                            : cs.stepOffset;
  if (rise <= cs.skinWidth) return flatEnd;
  uint32_t stepFlags = 0;
  const glm::vec3 raised = Slide(start + kUp * rise, horizontal, true, stepFlags);
  const float drop = rise + 2.0f * cs.skinWidth;
  const Hit down = Sweep(raised, raised - kUp * drop);
  if (!Walkable(down)) return flatEnd;
  const glm::vec3 landed = raised - kUp * std::max(0.0f, drop * down.fraction - cs.skinWidth);
  const glm::vec3 dir = glm::normalize(horizontal);
  const float stepped = glm::dot(landed - start, dir);
  const float flat = glm::dot(flatEnd - start, dir);
  if (stepped <= flat + 1e-3f) return flatEnd;
  flags = stepFlags | CharacterCollisionBelow;
  return landed;
}

uint32_t CharacterMover::Move(glm::vec3 displacement, float groundSnap) {
  CharacterState& cs = record_.characterState;
  btRigidBody* body = record_.body.get();
  const glm::vec3 before = ToGlm(body->getWorldTransform().getOrigin());
  const bool wasGrounded = (cs.flags & CharacterCollisionBelow) != 0;

  // Everything the move can reach: the slide, a step up and over, the drop or ground snap, and
  // a little for the way out of an overlap. Boxes beyond it are looked up afresh.
  const float travel = glm::length(displacement) + cs.stepOffset + groundSnap + 2.0f * cs.skinWidth + 0.1f;
  const glm::vec3 reach = Extent() + glm::vec3(kBoundsSlack + travel);
  GatherBlockers(before - reach, before + reach);

  glm::vec3 pos = Depenetrate(before);
  uint32_t flags = 0;
  const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  if (glm::length(horizontal) > kTiny) {
    uint32_t hFlags = 0;
    glm::vec3 end = Slide(pos, horizontal, true, hFlags);
    if ((hFlags & CharacterCollisionSides) && wasGrounded && cs.stepOffset > 0.0f)
      end = TryStep(pos, horizontal, end, hFlags);
    pos = end;
    flags |= hFlags;
  }
  pos = MoveVertically(pos, displacement.y, groundSnap, flags);

  body->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
  world_.Unsettle(record_);
  if (record_.inWorld) world_.world->updateSingleAabb(body);
  cs.flags = flags;
  cs.lastMove = pos - before;
  return flags;
}

}  // namespace sf
