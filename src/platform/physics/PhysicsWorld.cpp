/*
 * Wraps a Bullet simulation behind plain descriptions and handles. CreateBody fills a slot in a
 * table of records and returns slot and generation as the handle; setters look the record up,
 * change it and reapply it to the Bullet body, while a stale handle makes them do nothing and
 * makes readers return a default. New shapes, or a new type, take the body out of the Bullet world
 * and put it back afterwards. Contact events wait in a queue until TakeEvents. Characters are
 * kinematic capsules moved by CharacterMover, and queries measure simple shapes by formula,
 * leaving meshes to Bullet.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Debug.h"
#include "platform/physics/CharacterMoverImpl.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SegmentHits.h"

namespace sf {

// ---- Shape descriptions ----------------------------------------------------------------------

ShapeDesc ShapeDesc::Box(glm::vec3 halfExtents, glm::vec3 center) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.center = center;
  return s;
}

ShapeDesc ShapeDesc::Sphere(float radius, glm::vec3 center) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

ShapeDesc ShapeDesc::Capsule(float radius, float height, glm::vec3 center) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

ShapeDesc ShapeDesc::Mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

namespace {

constexpr float kMinSize = 0.001f;  // metres; smaller shapes are grown to this

// False for zero, negative numbers, infinity and NaN, so one test covers the bad sizes, masses and
// step lengths a caller can pass.
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

// Fixes what would break the simulation, saying what was wrong.
std::vector<ShapeDesc> SanitizeShapes(std::vector<ShapeDesc> shapes) {
  std::vector<ShapeDesc> out;
  for (ShapeDesc& s : shapes) {
    switch (s.type) {
      case ShapeType::Box:
        if (!Positive(s.halfExtents.x) || !Positive(s.halfExtents.y) ||
            !Positive(s.halfExtents.z)) {
          Debug::LogWarning("Physics: box shape with a size <= 0; give every half extent a "
                            "positive size. Using 1 mm.");
          // Only the bad axes are replaced: (1, 0, 2) becomes (1, 0.001, 2).
          for (int i = 0; i < 3; ++i)
            if (!Positive(s.halfExtents[i])) s.halfExtents[i] = kMinSize;
        }
        break;
      case ShapeType::Sphere:
      case ShapeType::Capsule:
        if (!Positive(s.radius)) {
          Debug::LogWarning("Physics: sphere or capsule shape with radius <= 0; give it a "
                            "positive radius. Using 1 mm.");
          s.radius = kMinSize;
        }
        // A capsule cannot be shorter than its two caps: radius 0.5 with height 0.6 is raised to
        // 1.0, a sphere. Written as a negated test so that a NaN height is raised too, and placed
        // after the radius check because it uses the corrected radius.
        if (s.type == ShapeType::Capsule && !(s.height >= 2.0f * s.radius))
          s.height = 2.0f * s.radius;
        break;
      case ShapeType::Mesh: {
        std::vector<uint32_t> kept;
        bool dropped = s.indices.size() % 3 != 0;
        // Steps through whole triangles only; with 7 indices it reads two and leaves the last
        // index over. Comparing i + 2 avoids subtracting from an unsigned size that may be 0.
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
          const uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
          // An index past the vertices would make later code read outside the array, so the whole
          // triangle goes.
          if (a >= s.vertices.size() || b >= s.vertices.size() || c >= s.vertices.size()) {
            dropped = true;
            continue;
          }
          kept.insert(kept.end(), {a, b, c});
        }
        if (dropped)
          Debug::LogWarning("Physics: mesh shape has indices past its vertices or a count that "
                            "is not a multiple of 3; those triangles are left out.");
        if (kept.empty()) {
          Debug::LogWarning("Physics: mesh shape has no usable triangles and is left out; give "
                            "it vertices and three indices per triangle.");
          // Continues the outer loop over the shapes, which skips the push_back below. If this was
          // the only shape, the body ends up with none and touches nothing.
          continue;
        }
        s.indices = std::move(kept);
        break;
      }
    }
    out.push_back(std::move(s));
  }
  // Finds the first mesh; it wins over simple shapes and over further meshes alike.
  auto mesh = std::find_if(out.begin(), out.end(),
                           [](const ShapeDesc& s) { return s.type == ShapeType::Mesh; });
  if (mesh != out.end() && out.size() > 1) {
    Debug::LogWarning("Physics: a mesh shape must be the only shape of its body; the other "
                      "shapes are left out. Put them on a body of their own.");
    // Moved out before the clear, which destroys the element the iterator points to.
    ShapeDesc only = std::move(*mesh);
    out.clear();
    out.push_back(std::move(only));
  }
  return out;
}

// Layers are used as shift counts and as an index into the per-layer lists, so a number outside
// 0..31 must not get into a record.
int SanitizeLayer(int layer) {
  if (layer >= 0 && layer < 32) return layer;
  Debug::LogWarning("Physics: layer " + std::to_string(layer) +
                    " is outside 0..31; the body goes on layer 0.");
  return 0;
}

float SanitizeMass(float kg) {
  if (Positive(kg)) return kg;
  Debug::LogWarning("Physics: a dynamic body needs a mass > 0 kg; using 1 kg.");
  return 1.0f;
}

// Distance from a world point to the surface of one of the body's shapes; 0 inside.
float DistanceToShape(const BodyRecord& r, size_t i, const btVector3& point) {
  const btTransform& bodyT = r.body->getWorldTransform();
  const ShapeDesc& s = r.shapes[i];
  // In a compound each shape has its own offset and rotation within the body. Without one, the
  // single shape is taken to sit exactly at the body's origin.
  const btTransform shapeT =
      r.compound ? bodyT * btTransform(ToBt(s.rotation), ToBt(s.center)) : bodyT;
  // In the shape's own frame the box is axis-aligned and the capsule stands along Y, which keeps
  // the formulas below simple.
  const glm::vec3 p = ToGlm(shapeT.invXform(point));
  switch (s.type) {
    case ShapeType::Box:
      // Clamping gives the nearest point of the box. For half extents of 1 and p = (3, 0, 0) that
      // is (1, 0, 0), so the distance is 2; a point inside clamps to itself and gives 0.
      return glm::length(p - glm::clamp(p, -s.halfExtents, s.halfExtents));
    case ShapeType::Sphere:
      return std::max(0.0f, glm::length(p) - s.radius);
    case ShapeType::Capsule: {
      // Half the length of the capsule's inner segment: height 2 and radius 0.5 give 0.5. The
      // distance is measured to that segment and the radius taken off.
      const float half = std::max(0.0f, s.height * 0.5f - s.radius);
      const glm::vec3 axis(0.0f, std::clamp(p.y, -half, half), 0.0f);
      return std::max(0.0f, glm::length(p - axis) - s.radius);
    }
    case ShapeType::Mesh: {
      // Only the bounds: callers that need the true surface ask Bullet instead.
      glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
      for (const glm::vec3& v : s.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
      }
      return glm::length(p - glm::clamp(p, mn, mx));
    }
  }
  return 0.0f;
}

// Distance from a world point to the nearest shape of the body; for a moving mesh (a hull) its
// bounds, which is close enough for a blast.
float DistanceToBody(const BodyRecord& r, const btVector3& point) {
  // A body without shapes is measured from its origin, so that a blast can still reach it.
  if (r.shapes.empty()) return (point - r.body->getWorldTransform().getOrigin()).length();
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < r.shapes.size(); ++i) best = std::min(best, DistanceToShape(r, i, point));
  return best;
}

// World inertia tensor times a vector: the torque that gives angular acceleration `alpha`.
btVector3 InertiaTimes(const btRigidBody& b, const btVector3& alpha) {
  const btMatrix3x3& rot = b.getWorldTransform().getBasis();
  const btVector3 inv = b.getInvInertiaDiagLocal();
  // The inertia tensor is diagonal only in the body's own axes, so the vector is turned into them,
  // scaled per axis and turned back.
  btVector3 local = rot.transpose() * alpha;
  // Bullet stores inverse inertia, and 0 there means the body cannot turn about that axis. Such an
  // axis gets no torque, which also avoids a division by zero.
  for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
  return rot * local;
}

// The filter shared by the queries: the body's layer must be in the mask, and a trigger counts
// only if the caller includes them.
bool SeenBy(const BodyRecord& r, uint32_t layerMask, TriggerQuery triggers) {
  if ((layerMask & (1u << uint32_t(r.layer))) == 0) return false;
  return !(r.trigger && triggers == TriggerQuery::Ignore);
}

bool HasMesh(const BodyRecord& r) {
  for (const ShapeDesc& s : r.shapes)
    if (s.type == ShapeType::Mesh) return true;
  return false;
}

// Just gathers what a broadphase walk reports. The walk goes by bounds, so whoever uses the list
// still has to filter by layer and test the real shapes.
struct CandidateCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

// Up to this many bodies on the queried layers, a query looks only at theirs (kept sorted along
// x, so it tests the few in its own stretch of x); above it, it walks the broadphase. A search
// for the player among a thousand enemies and their shots then costs the same as one among ten.
constexpr size_t kDirectScanBodies = 256;

/// The bodies whose bounds touch the box [mn, mx] (and maybe others on other layers), for a
/// query on `layerMask`.
void CollectCandidates(const PhysicsWorldImpl& w, const btVector3& mn, const btVector3& mx,
                       uint32_t layerMask, CandidateCallback& out) {
  if (w.BodiesOnLayers(layerMask) > kDirectScanBodies) {
    // The grid can turn the box down by returning false; the broadphase's own box test then fills
    // the list.
    if (!w.broadphase->grid.BoxCandidates(mn, mx, out.objects)) w.broadphase->aabbTest(mn, mx, out);
    return;
  }
  // Visits only the layers named in the mask that have bodies on them.
  for (int layer = 0; layer < 32; ++layer)
    if ((layerMask & (1u << uint32_t(layer))) && !w.layerSlots[layer].empty())
      w.BodiesOnLayerNear(layer, mn, mx, out.objects);
}

// Collects the shapes touched by a probe object as (slot, shape index) pairs. It keeps a reference
// to the world and a pointer to the probe, so both must outlive it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorldImpl& w, const btCollisionObject* p, uint32_t m, TriggerQuery t)
      : world(w), probe(p), mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const BodyRecord* r = world.RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return r && SeenBy(*r, mask, triggers);
  }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet may report the two objects in either order, so the one that is not the probe is
    // looked up.
    const btCollisionObjectWrapper* other = (w0->getCollisionObject() == probe) ? w1 : w0;
    const BodyRecord* r = world.RecordOf(other->getCollisionObject());
    if (!r) return 0;
    int shape = 0;
    if (r->compound) {
      // The wrapper just below the body's own is the compound child that was touched.
      const btCollisionObjectWrapper* child = nullptr;
      // Climbs from the touched leaf to the body. When the loop ends, `child` is the wrapper whose
      // parent is the body's own, or null if the body's wrapper was reported directly.
      for (const btCollisionObjectWrapper* w = other; w->m_parent; w = w->m_parent) child = w;
      if (child && child->m_index >= 0 && size_t(child->m_index) < r->shapes.size())
        shape = child->m_index;
    }
    // A set, because one shape usually yields several contact points but should be found once.
    found.insert({world.SlotOf(*r), shape});
    return 0;
  }

  const PhysicsWorldImpl& world;
  const btCollisionObject* probe;
  uint32_t mask;
  TriggerQuery triggers;
  std::set<std::pair<uint32_t, int>> found;
};

// Closest-hit line test that also remembers which shape of the body was hit.
struct LineCallback : btCollisionWorld::ClosestRayResultCallback {
  LineCallback(const PhysicsWorldImpl& w, const btVector3& from, const btVector3& to, uint32_t m,
               TriggerQuery t)
      : ClosestRayResultCallback(from, to), world(w), mask(m), triggers(t) {}

  // Boxes, spheres and capsules are met exactly by RayPrimitives (Bullet's convex ray test drifts
  // on large boxes: on a 2 km road slab rays land up to half a metre off, or miss). Only meshes
  // go through Bullet's narrow phase.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const BodyRecord* r = world.RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return r && SeenBy(*r, mask, triggers) && HasMesh(*r);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorld) override {
    // Bullet only calls this for hits nearer than the best so far.
    const BodyRecord* r = world.RecordOf(hit.m_collisionObject);
    // Reset for each nearer hit, so the index of a farther compound does not stick to this one.
    shape = 0;
    if (r && r->compound && hit.m_localShapeInfo) {
      // For a compound Bullet puts the child's index in this field. For a plain mesh it is a
      // triangle number, which is why r->compound is checked first.
      const int child = hit.m_localShapeInfo->m_triangleIndex;
      if (child >= 0 && size_t(child) < r->shapes.size()) shape = child;
    }
    return ClosestRayResultCallback::addSingleResult(hit, normalInWorld);
  }

  const PhysicsWorldImpl& world;
  uint32_t mask;
  TriggerQuery triggers;
  int shape = 0;
};

}  // namespace

// ---- World -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) {
  Settings s = settings;
  if (!Positive(s.fixedStep)) {
    Debug::LogWarning("Physics: fixed step must be > 0 s; using 1/60 s.");
    s.fixedStep = 1.0f / 60.0f;
  }
  // With a limit below 1, Simulate would never step.
  s.maxSubSteps = std::max(1, s.maxSubSteps);
  impl_ = std::make_unique<PhysicsWorldImpl>(s);
}

PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::Simulate(float dt) {
  // Also turns NaN away, which would otherwise stay in the accumulator for good.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
  const float h = impl_->settings.fixedStep;
  // Time that does not fill a whole step is kept for the next call: with a step of 0.02 s, a frame
  // of 0.05 s runs two steps and leaves 0.01 s.
  impl_->accumulator += dt;
  int steps = 0;
  // The small tolerance keeps frames of exactly one step from missing it to rounding.
  while (impl_->accumulator >= h * (1.0f - 1e-4f) && steps < impl_->settings.maxSubSteps) {
    impl_->accumulator -= h;
    Step();
    ++steps;
  }
  // Reached when the step limit cut the loop short. Whole missed steps are thrown away so that
  // slow frames do not pile up work: with 0.02 s steps, a limit of 4 and a frame of 0.15 s, 0.07 s
  // remain and are reduced to 0.01 s.
  if (impl_->accumulator >= h) impl_->accumulator = std::fmod(impl_->accumulator, h);
  return steps;
}

// Runs exactly one step and leaves Simulate's accumulator alone, so a caller with its own clock
// can use it directly. The listener is called in both cases.
void PhysicsWorld::Step() {
  impl_->StepOnce();
  if (impl_->stepListener) impl_->stepListener();
}

void PhysicsWorld::SetStepListener(std::function<void()> afterEachStep) {
  impl_->stepListener = std::move(afterEachStep);
}

std::vector<ContactEvent> PhysicsWorld::TakeEvents() {
  std::vector<ContactEvent> out;
  // Swapping empties the queue, so an event is handed out once. Events raised while the caller
  // works through the result wait for the next call.
  out.swap(impl_->pending);
  return out;
}

float PhysicsWorld::FixedStep() const { return impl_->settings.fixedStep; }

void PhysicsWorld::SetFixedStep(float seconds) {
  // An unchanged step length returns early; PhysicsModule sets it before each step, and going over
  // the whole table every time would be wasted work.
  if (!Positive(seconds) || seconds == impl_->settings.fixedStep) return;
  impl_->settings.fixedStep = seconds;
  for (BodyRecord& r : impl_->records)  // drag depends on the step length
    if (r.alive) impl_->ApplyBodyProperties(r);
}
int64_t PhysicsWorld::StepCount() const { return impl_->stepCount; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->settings.gravity = gravity;
  impl_->world->setGravity(ToBt(gravity));
  // A sleeping body would not notice the new gravity, so the dynamic bodies that feel it are
  // woken.
  for (BodyRecord& r : impl_->records)
    if (r.alive && r.type == BodyType::Dynamic && r.useGravity) r.body->activate(true);
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->settings.gravity; }

// ---- Bodies ----------------------------------------------------------------------------------

BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc) {
  PhysicsWorldImpl& w = *impl_;
  uint32_t slot;
  if (!w.freeSlots.empty()) {
    // A freed slot is taken before the table grows. Its record already carries the raised
    // generation from RemoveBody, which is what makes old handles to the slot invalid.
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    slot = uint32_t(w.records.size());
    w.records.emplace_back();
  }
  BodyRecord& r = w.records[slot];
  r.alive = true;
  r.enabled = true;
  r.inWorld = false;
  r.type = desc.type;
  r.character = false;
  r.trigger = desc.isTrigger;
  r.layer = SanitizeLayer(desc.layer);
  r.mask = desc.collisionMask;
  // A static or kinematic body keeps a usable mass without a warning, because SetType may make it
  // dynamic later.
  r.mass = desc.type == BodyType::Dynamic ? SanitizeMass(desc.mass)
                                          : (Positive(desc.mass) ? desc.mass : 1.0f);
  r.useGravity = desc.useGravity;
  r.linearDrag = std::max(0.0f, desc.linearDrag);
  r.angularDrag = std::max(0.0f, desc.angularDrag);
  r.continuous = desc.continuousCollision;
  r.reportAllContacts = desc.reportAllContacts;
  r.userData = desc.userData;
  r.shapes = SanitizeShapes(desc.shapes);
  r.characterState = CharacterState{};
  // Must come before the Bullet body is made, which is constructed with the finished root shape.
  w.BuildShapes(r);

  // Constructed with mass 0; the record holds the real mass, and ApplyBodyProperties passes it on
  // below.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, r.rootShape.get());
  info.m_startWorldTransform = btTransform(ToBt(glm::normalize(desc.rotation)), ToBt(desc.position));
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  r.body = std::make_unique<btRigidBody>(info);
  // Ties the Bullet object back to its record's slot; InSlotOrder sorts by this number.
  r.body->setUserIndex(int(slot));
  w.ApplyBodyProperties(r);
  // Comes last, so the body enters the world with its shape, mass and flags complete.
  w.AddToWorld(r);
  ++w.liveCount;
  return r.Handle(slot);
}

void PhysicsWorld::RemoveBody(BodyHandle h) {
  PhysicsWorldImpl& w = *impl_;
  BodyRecord* r = w.Find(h);
  if (!r) return;
  const uint32_t slot = w.SlotOf(*r);
  // The contact pairs are dropped first, while the record and its user data are still intact.
  w.DropPairsOf(slot);
  w.RemoveFromWorld(*r);
  for (auto it = w.ignoredPairs.begin(); it != w.ignoredPairs.end();) {
    // A key holds one slot in its upper and one in its lower 32 bits. Pairs left behind would make
    // the next body in this slot pass through the old one's partners.
    if (uint32_t(*it >> 32) == slot || uint32_t(*it & 0xFFFFFFFFu) == slot) it = w.ignoredPairs.erase(it);
    else ++it;
  }
  // Saved before the record is reset to its defaults, which would otherwise start the count again
  // and bring old handles back to life.
  const uint32_t nextGeneration = r->generation + 1;
  // Users go before what they use: Bullet does not own collision shapes, so the body is freed
  // first, then the root shape, its children and the mesh data.
  r->body.reset();
  r->rootShape.reset();
  r->childShapes.clear();
  r->mesh.reset();
  *r = BodyRecord{};
  r->generation = nextGeneration;
  w.freeSlots.push_back(slot);
  --w.liveCount;
}

bool PhysicsWorld::IsValid(BodyHandle h) const { return impl_->Find(h) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->liveCount; }

// Takes the body out of the simulation, or puts it back, without giving up its slot: the handle,
// shapes and settings stay valid while it is disabled.
void PhysicsWorld::SetEnabled(BodyHandle h, bool enabled) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->enabled == enabled) return;
  r->enabled = enabled;
  if (enabled) {
    impl_->AddToWorld(*r);
    if (r->type == BodyType::Dynamic) r->body->activate(true);
  } else {
    // Same order as in RemoveBody: pairs are dropped before the body leaves the world.
    impl_->DropPairsOf(impl_->SlotOf(*r));
    impl_->RemoveFromWorld(*r);
  }
}

bool PhysicsWorld::IsEnabled(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->enabled;
}

BodyType PhysicsWorld::Type(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  // An invalid handle reads as Static, so use IsValid to tell it from a real static body. The
  // other readers return zero, false or identity in the same way.
  return r ? r->type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyHandle h, BodyType type) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->type == type) return;
  if (r->character) {
    Debug::LogWarning("Physics: a character body is always kinematic; its type stays.");
    return;
  }
  // Remembers whether the body was in the world, so that a disabled one is changed but stays out.
  const bool wasIn = r->inWorld;
  impl_->RemoveFromWorld(*r);
  const BodyType old = r->type;
  r->type = type;
  if (type == BodyType::Dynamic && old != BodyType::Dynamic) r->mass = SanitizeMass(r->mass);
  // A mesh is a hollow surface on a static body and a hull on a moving one, so a new type needs a
  // new Bullet shape. Looking at the first shape is enough, since SanitizeShapes leaves a mesh
  // alone on its body.
  const bool hasMesh = !r->shapes.empty() && r->shapes[0].type == ShapeType::Mesh;
  if (hasMesh) impl_->BuildShapes(*r);
  impl_->ApplyBodyProperties(*r);
  if (wasIn) impl_->AddToWorld(*r);
}

void PhysicsWorld::SetShapes(BodyHandle h, const std::vector<ShapeDesc>& shapes) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  if (r->character) {
    Debug::LogWarning("Physics: a character's shape is its capsule; use SetCharacterSize.");
    return;
  }
  const bool wasIn = r->inWorld;
  // The body must be out of the world before its shapes are replaced, as Bullet would otherwise
  // still use the old ones.
  impl_->RemoveFromWorld(*r);
  r->shapes = SanitizeShapes(shapes);
  impl_->BuildShapes(*r);
  // Applied again after the rebuild, because a body's inertia depends on its shapes.
  impl_->ApplyBodyProperties(*r);
  if (wasIn) impl_->AddToWorld(*r);
}

int PhysicsWorld::ShapeCount(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? int(r->shapes.size()) : 0;
}

glm::vec3 PhysicsWorld::Position(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? ToGlm(r->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? ToGlm(r->body->getWorldTransform().getRotation()) : glm::identity<glm::quat>();
}

void PhysicsWorld::SetPose(BodyHandle h, glm::vec3 position, glm::quat rotation) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  // Characters stay upright, so their rotation is dropped.
  if (r->character) rotation = glm::identity<glm::quat>();
  const btTransform t(ToBt(glm::normalize(rotation)), ToBt(position));
  // Called before and after the move: first for bodies that rested on this one and lose their
  // support, then for those at the new place.
  impl_->WakeNeighbours(*r);
  r->body->setWorldTransform(t);
  // With both transforms equal, the step sees no movement and derives no velocity from the jump.
  // MoveKinematic leaves this one alone for the opposite effect.
  r->body->setInterpolationWorldTransform(t);
  impl_->Unsettle(*r);
  // Updates the bounds at once, so queries made before the next step find the body at its new
  // place. A disabled body has no bounds in the world to update.
  if (r->inWorld) impl_->world->updateSingleAabb(r->body.get());
  impl_->WakeNeighbours(*r);
  if (r->type == BodyType::Dynamic) r->body->activate(true);
}

void PhysicsWorld::SetPosition(BodyHandle h, glm::vec3 position) {
  SetPose(h, position, Rotation(h));
}

void PhysicsWorld::SetRotation(BodyHandle h, glm::quat rotation) {
  SetPose(h, Position(h), rotation);
}

void PhysicsWorld::MoveKinematic(BodyHandle h, glm::vec3 position, glm::quat rotation) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  // Only kinematic bodies get their velocity from a change of pose; others are simply placed
  // there.
  if (r->type != BodyType::Kinematic) return SetPose(h, position, rotation);
  if (r->character) rotation = glm::identity<glm::quat>();
  // The interpolation transform keeps the last step's pose; the step turns the difference into
  // the velocity with which the body pushes others.
  r->body->setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(position)));
  impl_->Unsettle(*r);
  if (r->inWorld) impl_->world->updateSingleAabb(r->body.get());
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? ToGlm(r->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyHandle h, glm::vec3 v) {
  BodyRecord* r = impl_->Find(h);
  // Velocity is set on dynamic bodies only; kinematic ones get theirs from MoveKinematic.
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->setLinearVelocity(ToBt(v));
  // A sleeping body is not moved by the step, so without this the new velocity would have no
  // effect.
  r->body->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? ToGlm(r->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 v) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->setAngularVelocity(ToBt(v));
  r->body->activate(true);
}

float PhysicsWorld::Mass(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? r->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyHandle h, float kg) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  // Stored for each body type but applied to dynamic ones only; for others it waits in the record
  // until SetType makes them dynamic.
  r->mass = SanitizeMass(kg);
  if (r->type == BodyType::Dynamic) impl_->ApplyBodyProperties(*r);
}

bool PhysicsWorld::UseGravity(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyHandle h, bool useGravity) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->useGravity == useGravity) return;
  r->useGravity = useGravity;
  impl_->ApplyBodyProperties(*r);
}

void PhysicsWorld::SetDrag(BodyHandle h, float linearDrag, float angularDrag) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  // Negative drag would speed a body up, so it counts as 0. A drag of 2 with a step of 0.02 s
  // divides the velocity by 1.04 per step.
  r->linearDrag = std::max(0.0f, linearDrag);
  r->angularDrag = std::max(0.0f, angularDrag);
  impl_->ApplyBodyProperties(*r);
}

void PhysicsWorld::SetFreezeRotation(BodyHandle h, bool freeze) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->freezeRotation == freeze) return;
  r->freezeRotation = freeze;
  // Freezing stops further turning but does not remove spin the body already has, so that is
  // cleared here.
  if (freeze) r->body->setAngularVelocity(btVector3(0, 0, 0));
  impl_->ApplyBodyProperties(*r);
}

bool PhysicsWorld::FreezeRotation(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->freezeRotation;
}

bool PhysicsWorld::IsTrigger(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->trigger;
}

void PhysicsWorld::SetTrigger(BodyHandle h, bool isTrigger) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->trigger == isTrigger) return;
  r->trigger = isTrigger;
  impl_->ApplyBodyProperties(*r);
  // Pairs that exist already were formed under the old flag and have to be filtered again. The
  // setters for layer, mask and contact reporting do the same.
  impl_->Refilter(*r);
}

bool PhysicsWorld::ReportsAllContacts(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->reportAllContacts;
}

void PhysicsWorld::SetReportAllContacts(BodyHandle h, bool reportAll) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->reportAllContacts == reportAll) return;
  r->reportAllContacts = reportAll;
  impl_->Refilter(*r);
}

int PhysicsWorld::Layer(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? r->layer : 0;
}

void PhysicsWorld::SetLayer(BodyHandle h, int layer) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  r->layer = SanitizeLayer(layer);
  impl_->Refilter(*r);
}

uint32_t PhysicsWorld::CollisionMask(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  // An invalid handle gives a mask without bits, which means "touches nothing", unlike the default
  // of a new body.
  return r ? r->mask : 0u;
}

void PhysicsWorld::SetCollisionMask(BodyHandle h, uint32_t mask) {
  BodyRecord* r = impl_->Find(h);
  if (!r) return;
  r->mask = mask;
  impl_->Refilter(*r);
}

uint64_t PhysicsWorld::UserData(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r ? r->userData : 0;
}

void PhysicsWorld::SetUserData(BodyHandle h, uint64_t userData) {
  if (BodyRecord* r = impl_->Find(h)) r->userData = userData;
}

uint64_t PhysicsWorld::ShapeUserData(BodyHandle h, int shape) const {
  const BodyRecord* r = impl_->Find(h);
  if (!r || shape < 0 || size_t(shape) >= r->shapes.size()) return 0;
  return r->shapes[size_t(shape)].userData;
}

bool PhysicsWorld::IsSleeping(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  // Only a dynamic body can count as sleeping here; an unmoving static or kinematic one returns
  // false.
  return r && r->type == BodyType::Dynamic && r->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyHandle h) {
  BodyRecord* r = impl_->Find(h);
  if (r && r->type == BodyType::Dynamic) r->body->activate(true);
}

// ---- Forces ----------------------------------------------------------------------------------

void PhysicsWorld::AddForce(BodyHandle h, glm::vec3 force, ForceMode mode) {
  BodyRecord* r = impl_->Find(h);
  // Disabled bodies take no force, so nothing is stored up for the moment they are switched on.
  if (!r || r->type != BodyType::Dynamic || !r->enabled) return;
  btRigidBody& b = *r->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    // Forces are summed by Bullet and act over the next step; the impulse and velocity cases
    // change the velocity right away.
    case ForceMode::Force: b.applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 10 kg body needs 30 N,
    // on a 1 kg body 3 N.
    case ForceMode::Acceleration: b.applyCentralForce(f * r->mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
  }
  b.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyHandle h, glm::vec3 force, glm::vec3 point,
                                      ForceMode mode) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->type != BodyType::Dynamic || !r->enabled) return;
  btRigidBody& b = *r->body;
  const btVector3 f = ToBt(force);
  // The lever arm runs from the centre of mass in world space; a point off the line of the force
  // makes the body spin as well as move.
  const btVector3 rel = ToBt(point) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * r->mass, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    // An impulse of mass times speed gives the wanted change of the centre's velocity: 2 m/s on 5
    // kg is 10 N·s. The spin it causes still depends on the inertia.
    case ForceMode::VelocityChange: b.applyImpulse(f * r->mass, rel); break;
  }
  b.activate(true);
}

void PhysicsWorld::AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->type != BodyType::Dynamic || !r->enabled) return;
  btRigidBody& b = *r->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    // Bullet divides torque by the inertia, so the torque that yields this angular acceleration is
    // worked out first.
    case ForceMode::Acceleration: b.applyTorque(InertiaTimes(b, t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
  }
  b.activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyHandle h, float strength, glm::vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
  BodyRecord* r = impl_->Find(h);
  if (!r || r->type != BodyType::Dynamic || !r->enabled) return;
  // Measured to the body's nearest surface, not its centre, so a large body next to the blast gets
  // nearly full strength.
  const float distance = DistanceToBody(*r, ToBt(centre));
  // A radius of 0 or less means no limit and no falloff; otherwise bodies beyond the radius are
  // left alone.
  if (radius > 0.0f && distance > radius) return;
  // Falls linearly from 1 at the centre to 0 at the radius: with radius 10 and distance 4 it is
  // 0.6, so a strength of 500 becomes 300.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lowering the point the push comes from tilts it upwards. The falloff above still uses the real
  // centre.
  const glm::vec3 pushFrom = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = ToGlm(r->body->getCenterOfMassPosition()) - pushFrom;
  const float len = glm::length(dir);
  // A body centred right on that point has no direction to be pushed in, so it goes straight up
  // instead of dividing by zero.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(h, dir * (strength * falloff), mode);
}

void PhysicsWorld::SetIgnoreCollision(BodyHandle a, BodyHandle b, bool ignore) {
  PhysicsWorldImpl& w = *impl_;
  BodyRecord* ra = w.Find(a);
  BodyRecord* rb = w.Find(b);
  if (!ra || !rb || ra == rb) return;
  const uint64_t key = PhysicsWorldImpl::PairKey(w.SlotOf(*ra), w.SlotOf(*rb));
  if (ignore) {
    // The insert reports whether the pair was new; if it was ignored already there is nothing to
    // change.
    if (!w.ignoredPairs.insert(key).second) return;
    if (ra->inWorld && rb->inWorld) {
      // The filter is asked when a pair forms, so a pair that exists already must be taken out of
      // the cache by hand.
      w.broadphase->getOverlappingPairCache()->removeOverlappingPair(
          ra->body->getBroadphaseHandle(), rb->body->getBroadphaseHandle(), w.dispatcher.get());
    }
  } else {
    if (w.ignoredPairs.erase(key) == 0) return;
    w.Refilter(*ra);  // lets the broadphase find the pair again
    // Sleeping bodies that overlap or touch would not react to each other again, so both are
    // woken.
    ra->body->activate(true);
    rb->body->activate(true);
  }
}

bool PhysicsWorld::IsIgnoringCollision(BodyHandle a, BodyHandle b) const {
  const BodyRecord* ra = impl_->Find(a);
  const BodyRecord* rb = impl_->Find(b);
  return ra && rb && impl_->Ignored(impl_->SlotOf(*ra), impl_->SlotOf(*rb));
}

// ---- Character -------------------------------------------------------------------------------

BodyHandle PhysicsWorld::CreateCharacter(const CharacterDesc& desc) {
  float radius = desc.radius;
  if (!Positive(radius)) {
    Debug::LogWarning("Physics: a character needs a radius > 0; using 0.5 m.");
    radius = 0.5f;
  }
  // Same rule as for capsules in SanitizeShapes: at least as high as the two caps together.
  const float height = std::max(desc.height, 2.0f * radius);
  BodyDesc body;
  body.type = BodyType::Kinematic;
  body.shapes = {ShapeDesc::Capsule(radius, height)};
  // Shape and body carry the same tag, so contact events and queries lead back to the same owner
  // whichever one they read.
  body.shapes[0].userData = desc.userData;
  body.position = desc.position;
  body.layer = desc.layer;
  body.collisionMask = desc.collisionMask;
  body.userData = desc.userData;
  const BodyHandle h = CreateBody(body);
  BodyRecord& r = *impl_->Find(h);
  // The flag and the size must be set before SetCharacterLimits, which ignores bodies that are not
  // characters and clamps its values to the size.
  r.character = true;
  r.characterState.radius = radius;
  r.characterState.height = height;
  SetCharacterLimits(h, desc.slopeLimitDegrees, desc.stepOffset, desc.skinWidth);
  return h;
}

bool PhysicsWorld::IsCharacter(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return r && r->character;
}

uint32_t PhysicsWorld::MoveCharacter(BodyHandle h, glm::vec3 displacement) {
  BodyRecord* r = impl_->Find(h);
  if (!r || !r->character) return CharacterCollisionNone;
  // A disabled character does not move and reports what its last move touched.
  if (!r->enabled) return r->characterState.flags;
  return CharacterMover(*impl_, *r).Move(displacement, 0.0f);
}

uint32_t PhysicsWorld::SimpleMoveCharacter(BodyHandle h, glm::vec3 velocity, float dt) {
  BodyRecord* r = impl_->Find(h);
  if (!r || !r->character) return CharacterCollisionNone;
  // The negated test also catches a NaN time step, so it never reaches the stored fall speed.
  if (!r->enabled || !(dt > 0.0f)) return r->characterState.flags;
  CharacterState& cs = r->characterState;
  const bool grounded = (cs.flags & CharacterCollisionBelow) != 0;
  // A character on the ground starts falling from rest on each call. With gravity -10 and dt 0.02
  // it is pressed down by 0.2 m/s × 0.02 s = 0.004 m, while in the air the speed keeps adding up.
  if (grounded) cs.fallSpeed = 0.0f;
  cs.fallSpeed += impl_->settings.gravity.y * dt;
  // The caller's vertical velocity is not used; only gravity moves the character up or down here.
  const glm::vec3 d(velocity.x * dt, cs.fallSpeed * dt, velocity.z * dt);
  const uint32_t flags = CharacterMover(*impl_, *r).Move(d, grounded ? cs.stepOffset : 0.0f);
  if (flags & CharacterCollisionBelow) cs.fallSpeed = 0.0f;
  // A ceiling stops upward speed only; a character already falling past something overhead keeps
  // its speed.
  if ((flags & CharacterCollisionAbove) && cs.fallSpeed > 0.0f) cs.fallSpeed = 0.0f;
  return flags;
}

bool PhysicsWorld::IsGrounded(BodyHandle h) const {
  // Tells what the last move touched; it does not probe the ground again, so it stays as it was
  // until the character moves.
  return (CharacterFlags(h) & CharacterCollisionBelow) != 0;
}

uint32_t PhysicsWorld::CharacterFlags(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return (r && r->character) ? r->characterState.flags : 0u;
}

glm::vec3 PhysicsWorld::CharacterLastMove(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return (r && r->character) ? r->characterState.lastMove : glm::vec3(0.0f);
}

float PhysicsWorld::CharacterRadius(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return (r && r->character) ? r->characterState.radius : 0.0f;
}

float PhysicsWorld::CharacterHeight(BodyHandle h) const {
  const BodyRecord* r = impl_->Find(h);
  return (r && r->character) ? r->characterState.height : 0.0f;
}

// Replaces the capsule while keeping handle, tag and position. Call SetCharacterLimits after it,
// as MakeOwnBody does, because the limits are clamped against the size stored here.
void PhysicsWorld::SetCharacterSize(BodyHandle h, float radius, float height) {
  BodyRecord* r = impl_->Find(h);
  if (!r || !r->character) return;
  // An existing character keeps its old size on a bad radius, whereas CreateCharacter has none to
  // keep and falls back to 0.5 m.
  if (!Positive(radius)) {
    Debug::LogWarning("Physics: a character needs a radius > 0; its size stays.");
    return;
  }
  height = std::max(height, 2.0f * radius);
  r->characterState.radius = radius;
  r->characterState.height = height;
  const bool wasIn = r->inWorld;
  impl_->RemoveFromWorld(*r);
  // Read before the shape list is replaced, so the new capsule stands for the same owner.
  const uint64_t shapeUserData = r->shapes.empty() ? r->userData : r->shapes[0].userData;
  r->shapes = {ShapeDesc::Capsule(radius, height)};
  r->shapes[0].userData = shapeUserData;
  impl_->BuildShapes(*r);
  impl_->ApplyBodyProperties(*r);
  if (wasIn) impl_->AddToWorld(*r);
}

void PhysicsWorld::SetCharacterLimits(BodyHandle h, float slopeLimitDegrees, float stepOffset,
                                      float skinWidth) {
  BodyRecord* r = impl_->Find(h);
  if (!r || !r->character) return;
  CharacterState& cs = r->characterState;
  const float slope = std::clamp(slopeLimitDegrees, 0.0f, 90.0f);
  // Stored as a cosine, which shrinks as the slope grows: 45 degrees gives about 0.707 and 90
  // degrees gives 0.
  cs.slopeLimitCos = std::cos(glm::radians(slope));
  // A step cannot be higher than the character itself, so the height must already be up to date.
  cs.stepOffset = std::clamp(stepOffset, 0.0f, cs.height);
  cs.skinWidth = std::clamp(skinWidth, 0.001f, cs.radius * 0.5f);
}

// ---- Queries ---------------------------------------------------------------------------------

std::vector<OverlapHit> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius,
                                                    uint32_t layerMask,
                                                    TriggerQuery triggers) const {
  std::vector<OverlapHit> out;
  // Rejects negative and NaN radii. A radius of 0 is allowed and finds the shapes that contain the
  // point, since their distance is 0.
  if (!(radius >= 0.0f)) return out;
  // Boxes, spheres and capsules are measured exactly here; meshes (and hulls) go to Bullet, with
  // a probe made only when one is near.
  CandidateCallback candidates;
  const btVector3 c = ToBt(centre), reach(radius, radius, radius);
  // Uses the box around the sphere, so candidates near its corners may turn out to be too far away
  // and are sorted out below.
  CollectCandidates(*impl_, c - reach, c + reach, layerMask, candidates);
  std::vector<std::pair<uint32_t, int>> found;  // slot, shape
  std::optional<btSphereShape> sphere;
  std::optional<btCollisionObject> probe;
  std::optional<OverlapCallback> cb;
  for (const btCollisionObject* obj : candidates.objects) {
    const BodyRecord* r = impl_->RecordOf(obj);
    if (!r || !SeenBy(*r, layerMask, triggers)) continue;
    if (HasMesh(*r)) {
      // Built at the first mesh and reused for the rest. The callback points into these optionals,
      // which is why they live outside the loop.
      if (!cb) {
        // Keeps the probe from shrinking to a point when the radius is 0.
        sphere.emplace(std::max(radius, 1e-4f));
        probe.emplace();
        probe->setCollisionShape(&*sphere);
        probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        cb.emplace(*impl_, &*probe, layerMask, triggers);
      }
      impl_->world->contactPairTest(&*probe, const_cast<btCollisionObject*>(obj), *cb);
      continue;
    }
    // Each shape within reach is a hit of its own, so a compound body can appear several times.
    for (size_t i = 0; i < r->shapes.size(); ++i)
      if (DistanceToShape(*r, i, c) <= radius) found.emplace_back(impl_->SlotOf(*r), int(i));
  }
  if (cb) found.insert(found.end(), cb->found.begin(), cb->found.end());
  // Sorting by slot and then shape makes the result independent of the order in which the
  // candidates were found, and brings duplicates together for unique.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  out.reserve(found.size());
  for (const auto& [slot, shape] : found) {
    const BodyRecord& r = impl_->records[slot];
    OverlapHit hit;
    hit.body = r.Handle(slot);
    hit.shape = shape;
    hit.bodyUserData = r.userData;
    hit.shapeUserData = size_t(shape) < r.shapes.size() ? r.shapes[size_t(shape)].userData : 0;
    out.push_back(hit);
  }
  return out;
}

namespace {

// Bodies whose bounds the segment crosses, from the broadphase's own ray walk.
struct RayCandidates : btBroadphaseRayCallback {
  RayCandidates(const btVector3& from, const btVector3& to) {
    // Needs a segment with a length; LineCast has already rejected those of 1e-6 m or less.
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      // Bullet's ray walk wants one over the direction per axis. An axis the ray does not move
      // along gets a huge number instead of a division by zero: (0, 1, 0) becomes (large, 1,
      // large).
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    // The unit direction times the whole segment is the segment's length, which ends the walk at
    // `to`.
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

// Bounds a segment passes this close to (metres) count as crossed: a shot grazing a box's face
// still meets the box whatever the rounding of the two tests.
constexpr btScalar kSegmentPad = 0.01f;

// Candidates in the order of their body slots, wherever they came from: of two shapes a line
// meets at the same distance, the same one wins on every run, whatever order a walk found them in.
void InSlotOrder(std::vector<const btCollisionObject*>& objects) {
  std::stable_sort(objects.begin(), objects.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getUserIndex() < y->getUserIndex();
  });
}

}  // namespace

// Finds the nearest shape between two points. Simple shapes are solved first by formula; Bullet is
// asked only if a mesh was among the candidates, and its hit counts only if it is nearer.
std::optional<RayHit> PhysicsWorld::LineCast(glm::vec3 from, glm::vec3 to, uint32_t layerMask,
                                             TriggerQuery triggers) const {
  const float length = glm::length(to - from);
  if (!(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
  const btVector3 a = ToBt(from), b = ToBt(to);

  // Boxes, spheres and capsules, exactly.
  std::optional<RayHit> best;
  // Hits are fractions of the line from 0 to 1, so 2 means "none yet" and any real hit beats it.
  float bestT = 2.0f;
  RayCandidates candidates(a, b);
  // A false return means the grid did not answer for this segment, and the broadphase's ray walk
  // takes over.
  if (!impl_->broadphase->grid.SegmentCandidates(a, b, kSegmentPad, candidates.objects)) {
    impl_->world->getBroadphase()->rayTest(a, b, candidates);
    InSlotOrder(candidates.objects);
  }
  bool meshOnTheWay = false;
  for (const btCollisionObject* obj : candidates.objects) {
    const BodyRecord* r = impl_->RecordOf(obj);
    if (!r || !SeenBy(*r, layerMask, triggers)) continue;
    meshOnTheWay = meshOnTheWay || HasMesh(*r);
    const btTransform& bodyT = obj->getWorldTransform();
    for (size_t i = 0; i < r->shapes.size(); ++i) {
      const ShapeDesc& sd = r->shapes[i];
      if (sd.type == ShapeType::Mesh) continue;
      const btTransform shapeT = r->compound ? bodyT * btTransform(ToBt(sd.rotation), ToBt(sd.center)) : bodyT;
      // Both ends are moved into the shape's frame. The transform has no scale, so a fraction
      // found there is the same fraction of the world line.
      const glm::vec3 la = ToGlm(shapeT.invXform(a));
      const glm::vec3 ld = ToGlm(shapeT.invXform(b)) - la;
      std::optional<LocalHit> h;
      switch (sd.type) {
        case ShapeType::Box: h = RayBox(sd.halfExtents, la, ld); break;
        case ShapeType::Sphere: h = RaySphere(glm::vec3(0.0f), sd.radius, la, ld); break;
        case ShapeType::Capsule: h = RayCapsule(sd.radius, std::max(0.0f, sd.height * 0.5f - sd.radius), la, ld); break;
        case ShapeType::Mesh: break;
      }
      // An equal distance does not replace the hit already found, so the order of the candidates
      // decides ties.
      if (!h || h->t >= bestT) continue;
      bestT = h->t;
      RayHit hit;
      const uint32_t slot = impl_->SlotOf(*r);
      hit.body = r->Handle(slot);
      hit.shape = int(i);
      // Worked out on the world line: a fraction of 0.25 on a 20 m line is a hit 5 m from `from`.
      hit.point = from + (to - from) * h->t;
      // Only the rotation is applied, since a normal is a direction and must not be shifted by the
      // shape's position.
      hit.normal = glm::normalize(ToGlm(shapeT.getBasis() * ToBt(h->normal)));
      hit.distance = h->t * length;
      hit.bodyUserData = r->userData;
      hit.shapeUserData = sd.userData;
      best = hit;
    }
  }

  // Meshes, through Bullet; its walk of the broadphase meets the same bodies, so when none of
  // them is a mesh it can only come back empty.
  if (!meshOnTheWay) return best;
  LineCallback cb(*impl_, a, b, layerMask, triggers);
  impl_->world->rayTest(a, b, cb);
  // Bullet's fraction runs over the same line from 0 to 1, so it can be compared directly; on a
  // tie the simple shape stays.
  if (!cb.hasHit() || float(cb.m_closestHitFraction) >= bestT) return best;
  const BodyRecord* r = impl_->RecordOf(cb.m_collisionObject);
  if (!r) return std::nullopt;
  RayHit hit;
  const uint32_t slot = impl_->SlotOf(*r);
  hit.body = r->Handle(slot);
  hit.shape = cb.shape;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  hit.distance = float(cb.m_closestHitFraction) * length;
  hit.bodyUserData = r->userData;
  hit.shapeUserData = size_t(cb.shape) < r->shapes.size() ? r->shapes[size_t(cb.shape)].userData : 0;
  return hit;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, uint32_t layerMask,
                                            TriggerQuery triggers) const {
  const float len = glm::length(direction);
  // A direction without length, or a distance that is zero, negative or NaN, means there is no
  // ray, so the answer is "no hit".
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
  // An endless ray is cut at a distance no level reaches, so float precision holds.
  const float reach = std::min(maxDistance, 1.0e5f);
  // Dividing by the length lets callers pass a direction of any size: (0, 0, 5) with a distance of
  // 20 ends 20 m away, not 100.
  return LineCast(origin, origin + direction / len * reach, layerMask, triggers);
}

}  // namespace sf
