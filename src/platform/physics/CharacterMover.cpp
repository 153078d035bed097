#include "platform/physics/CharacterMoverImpl.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

namespace sf {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kTiny = 1e-5f;
constexpr int kMaxSlideIterations = 5;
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
  float deepest = -1e-4f;  // ignore overlaps shallower than this
  glm::vec3 pushNormal{0.0f};
};

CharacterMover::CharacterMover(PhysicsWorldImpl& world, BodyRecord& record)
    : world_(world),
      record_(record),
      slot_(world.SlotOf(record)),
      shape_(record.characterState.radius,
             std::max(0.0f, record.characterState.height - 2.0f * record.characterState.radius)) {}

bool CharacterMover::Blocks(const btCollisionObject* obj) const {
  const BodyRecord* r = world_.RecordOf(obj);
  if (!r || r == &record_ || r->trigger) return false;
  if ((record_.mask & (1u << uint32_t(r->layer))) == 0) return false;
  if ((r->mask & (1u << uint32_t(record_.layer))) == 0) return false;
  return !world_.Ignored(slot_, world_.SlotOf(*r));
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
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    CharacterContactCallback cb(*this, &probe);
    world_.world->contactTest(&probe, cb);
    if (cb.pushNormal == glm::vec3(0.0f)) break;
    pos += cb.pushNormal * (-cb.deepest + 1e-3f);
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
  if (record_.inWorld) world_.world->updateSingleAabb(body);
  cs.flags = flags;
  cs.lastMove = pos - before;
  return flags;
}

}  // namespace sf
