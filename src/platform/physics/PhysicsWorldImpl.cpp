/*
 * Drives the Bullet world behind PhysicsWorld. A handle resolves to a BodyRecord, which holds the
 * wanted state; BuildShapes and ApplyBodyProperties push that state into the Bullet body, and
 * AddToWorld, RemoveFromWorld and Refilter keep the Bullet world and the per-layer lists in step
 * with it. Kinematic bodies that were moved wait in a shared list of unsettled entries until their
 * velocity has returned to rest. StepOnce records velocities, runs one Bullet step, then lets
 * CollectContacts compare the touching pairs with those of the step before and append the
 * differences to the pending events.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

// A new pair counts as touching once a contact point is this close (metres); it then stays in
// contact while Bullet keeps any point for it (up to its breaking threshold, ~2 cm). The gap
// between the two keeps a body sliding along a surface from flickering between enter and exit.
constexpr float kTouchDistance = 0.001f;

// The comparison is exact. A shape that fails it only by rounding still works, since BuildShapes
// then wraps it in a compound that carries the offset.
bool IsIdentity(const ShapeDesc& s) {
  return s.center == glm::vec3(0.0f) && s.rotation == glm::identity<glm::quat>();
}

// Ignores the centre and rotation of the shape, so the caller has to apply them. A capsule of
// height 2 and radius 0.5 gets a straight part of 1; with height 0.8 the part is clamped to 0 and
// a sphere remains.
std::unique_ptr<btCollisionShape> MakeConvex(const ShapeDesc& s) {
  switch (s.type) {
    case ShapeType::Box:
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
      // Bullet's height is the straight part between the two caps.
      return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
    case ShapeType::Mesh: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update that addPoint would otherwise do per vertex; the
      // single recalcLocalAabb after the loop makes up for it and must stay.
      for (const glm::vec3& v : s.vertices) hull->addPoint(ToBt(v), false);
      hull->recalcLocalAabb();
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Wakes sleeping dynamic bodies whose broadphase box meets the tested one. Returning true keeps
// the search going to the next proxy.
struct WakeCallback : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (obj != self && !obj->isStaticOrKinematicObject() && !obj->isActive()) obj->activate(true);
    return true;
  }
};

}  // namespace

// Layers must agree in both directions: a body on layer 2 (group 4) with mask 5 pairs with one on
// layer 0 (group 1) only if that one's mask contains 4. Pairs refused here get no manifold, so
// CollectContacts cannot report them either.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const bool layersAgree = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  if (!layersAgree) return false;
  const BodyRecord* r0 = world->RecordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const BodyRecord* r1 = world->RecordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  // Objects without a live record are judged by their layers alone.
  if (!r0 || !r1) return true;
  const bool dynamic0 = r0->type == BodyType::Dynamic;
  const bool dynamic1 = r1->type == BodyType::Dynamic;
  if (!dynamic0 && !dynamic1) {
    // Two bodies that never move by physics only matter to each other as trigger and visitor,
    // or when a kinematic side asked to hear about everything it meets.
    if (r0->type == BodyType::Static && r1->type == BodyType::Static) return false;
    // The flag counts only while the body is kinematic, and characters are left out even when it
    // is set.
    const auto reportsAll = [](const BodyRecord& r) {
      return r.reportAllContacts && r.type == BodyType::Kinematic && !r.character;
    };
    if (!r0->trigger && !r1->trigger && !reportsAll(*r0) && !reportsAll(*r1)) return false;
  }
  return !world->Ignored(world->SlotOf(*r0), world->SlotOf(*r1));
}

PhysicsWorldImpl::PhysicsWorldImpl(const PhysicsWorld::Settings& s) : settings(s) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<LayeredBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<KinematicWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // This points at the vector itself, not at its elements, so it stays good when the vector grows
  // and reallocates.
  world->records = &records;
  world->setGravity(ToBt(settings.gravity));
  filter.world = this;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Bullet's world touches its objects when it goes away, so they leave it first.
  for (BodyRecord& r : records) {
    if (r.inWorld) world->removeRigidBody(r.body.get());
    r.inWorld = false;
  }
  // The world holds plain pointers to the dispatcher, broadphase, solver and configuration, so it
  // has to go while they still exist.
  world.reset();
}

// An id is the slot plus one, so id 3 means records[2] and id 0 names nothing. The generation
// check turns away an old handle whose slot now holds another body.
BodyRecord* PhysicsWorldImpl::Find(BodyHandle h) {
  if (h.id == 0 || h.id > records.size()) return nullptr;
  BodyRecord& r = records[h.id - 1];
  return (r.alive && r.generation == h.generation) ? &r : nullptr;
}

const BodyRecord* PhysicsWorldImpl::Find(BodyHandle h) const {
  return const_cast<PhysicsWorldImpl*>(this)->Find(h);
}

// The user index gives the slot directly; comparing the body pointer as well makes sure the slot
// still belongs to this object.
const BodyRecord* PhysicsWorldImpl::RecordOf(const btCollisionObject* obj) const {
  if (!obj) return nullptr;
  const int slot = obj->getUserIndex();
  if (slot < 0 || size_t(slot) >= records.size()) return nullptr;
  const BodyRecord& r = records[size_t(slot)];
  return (r.alive && r.body.get() == obj) ? &r : nullptr;
}

// Picks one of three forms: a triangle mesh for a lone static non-hull mesh, a bare shape for a
// lone shape without offset, and a compound for the rest, including an empty shape list. The
// choice depends on the body type too, so the result fits only the type set at the time of the
// call.
void PhysicsWorldImpl::BuildShapes(BodyRecord& r) {
  r.childShapes.clear();
  r.mesh.reset();
  std::unique_ptr<btCollisionShape> root;
  r.compound = false;

  if (r.shapes.size() == 1 && r.shapes[0].type == ShapeType::Mesh && r.type == BodyType::Static &&
      !r.shapes[0].convexHull) {
    const ShapeDesc& s = r.shapes[0];
    auto mesh = std::make_unique<MeshStorage>();
    mesh->vertices.reserve(s.vertices.size() * 3);
    for (const glm::vec3& v0 : s.vertices) {
      // The mesh becomes the root shape with no compound to carry an offset, so centre and
      // rotation are baked into the vertices.
      const glm::vec3 v = s.center + s.rotation * v0;
      mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
    }
    mesh->indices.assign(s.indices.begin(), s.indices.end());
    // Bullet keeps pointers into these arrays instead of copying them, which is why r.mesh has to
    // hold the storage as long as the shape is in use. 12 indices make 4 triangles.
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh->indices.size() / 3), mesh->indices.data(), int(3 * sizeof(int)),
        int(s.vertices.size()), mesh->vertices.data(), int(3 * sizeof(btScalar)));
    root = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true, true);
    r.mesh = std::move(mesh);
  } else if (r.shapes.size() == 1 && IsIdentity(r.shapes[0])) {
    root = MakeConvex(r.shapes[0]);
  } else {
    // The flag asks for a tree over the children, used from 9 shapes up.
    auto compound = std::make_unique<btCompoundShape>(r.shapes.size() > 8);
    for (const ShapeDesc& s : r.shapes) {
      std::unique_ptr<btCollisionShape> child = MakeConvex(s);
      // Children are added in the order of r.shapes; CollectContacts relies on this when it uses a
      // child index to look up a shape.
      compound->addChildShape(btTransform(ToBt(s.rotation), ToBt(s.center)), child.get());
      r.childShapes.push_back(std::move(child));
    }
    root = std::move(compound);
    r.compound = true;
  }
  // The body is switched to the new root before the assignment below destroys the old one.
  if (r.body) r.body->setCollisionShape(root.get());
  r.rootShape = std::move(root);
}

// Copies the record's settings into the Bullet body. The body and its root shape must exist,
// because inertia and the sweep sizes are computed from the shape.
void PhysicsWorldImpl::ApplyBodyProperties(BodyRecord& r) {
  btRigidBody* b = r.body.get();
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                         btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
  switch (r.type) {
    case BodyType::Static:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      b->setMassProps(0.0f, btVector3(0, 0, 0));
      // Clears the state left over from being kinematic. It takes forceActivationState, since
      // setActivationState leaves DISABLE_DEACTIVATION in place and the body could then never fall
      // asleep.
      if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      break;
    case BodyType::Kinematic:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b->setMassProps(0.0f, btVector3(0, 0, 0));
      b->forceActivationState(DISABLE_DEACTIVATION);
      break;
    case BodyType::Dynamic: {
      btVector3 inertia(0, 0, 0);
      r.rootShape->calculateLocalInertia(r.mass, inertia);
      if (inertia.fuzzyZero()) inertia.setValue(r.mass * 0.1f, r.mass * 0.1f, r.mass * 0.1f);
      b->setMassProps(r.mass, inertia);
      if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
      b->activate(true);
      break;
    }
  }
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->setAngularFactor(r.freezeRotation ? 0.0f : 1.0f);
  b->setCollisionFlags(flags);
  // setMassProps changes the local inertia only; this brings the world-space tensor up to date.
  b->updateInertiaTensor();

  int rbFlags = b->getFlags();
  // Without the flag, adding the body to the world or changing the world's gravity would overwrite
  // the body's own value. Gravity is set after the mass because Bullet stores it as a force for
  // that mass.
  if (r.type == BodyType::Dynamic && r.useGravity) {
    rbFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    b->setFlags(rbFlags);
    b->setGravity(world->getGravity());
  } else {
    rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    b->setFlags(rbFlags);
    b->setGravity(btVector3(0, 0, 0));
  }

  // Bullet scales velocity by (1 - damping)^dt per step; pick the damping that gives the
  // 1 / (1 + drag × dt) per step that the drag values mean.
  const float h = settings.fixedStep;
  // With drag 1 and a step of 1/60 s the damping is 1 - (60/61)^60, about 0.63, which Bullet turns
  // back into a factor of 60/61 per step. The value fits only the step length it was computed for.
  auto damping = [h](float drag) {
    if (drag <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * h), 1.0f / h), 0.0f, 1.0f);
  };
  b->setDamping(damping(r.linearDrag), damping(r.angularDrag));

  // Sweeping starts once a step moves the body farther than the threshold. A box with a smallest
  // half extent of 0.1 gets a threshold of 0.05 and a swept sphere of 0.08; a threshold of 0 turns
  // sweeping off.
  if (r.continuous && r.type == BodyType::Dynamic) {
    btVector3 mn, mx;
    r.rootShape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float smallest = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    b->setCcdMotionThreshold(smallest * 0.5f);
    b->setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    b->setCcdMotionThreshold(0.0f);
  }
  Unsettle(r);
}

// Slot list and proxy list run in parallel, with layerPos as the position in both. The body must
// already be in the world, or it has no broadphase handle. indexedLayer remembers the list used,
// as r.layer may change before Unindex runs.
void PhysicsWorldImpl::Index(BodyRecord& r) {
  std::vector<uint32_t>& list = layerSlots[r.layer];
  r.indexedLayer = r.layer;
  r.layerPos = list.size();
  list.push_back(SlotOf(r));
  layerProxies[r.layer].push_back(r.body->getBroadphaseHandle());
}

// Removes in constant time by moving the last entry into the gap: taking slot 4 out of {4, 7, 9}
// leaves {9, 7}, and record 9 gets position 0. Both lists must be changed alike.
void PhysicsWorldImpl::Unindex(BodyRecord& r) {
  if (r.indexedLayer < 0) return;
  std::vector<uint32_t>& list = layerSlots[r.indexedLayer];
  const uint32_t moved = list.back();
  list[r.layerPos] = moved;
  records[moved].layerPos = r.layerPos;
  list.pop_back();
  std::vector<const btBroadphaseProxy*>& proxies = layerProxies[r.indexedLayer];
  proxies[r.layerPos] = proxies.back();
  proxies.pop_back();
  r.indexedLayer = -1;
}

size_t PhysicsWorldImpl::BodiesOnLayers(uint32_t layerMask) const {
  size_t n = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (layerMask & (1u << uint32_t(layer))) n += layerSlots[layer].size();
  return n;
}

// Appends to `out` the layer's bodies whose boxes meet the given one, without clearing it first.
// The boxes are cached sorted by their left edge and rebuilt only when the broadphase has marked
// the layer as changed.
void PhysicsWorldImpl::BodiesOnLayerNear(int layer, const btVector3& mn, const btVector3& mx,
                                         std::vector<const btCollisionObject*>& out) const {
  std::vector<LayerBounds>& bounds = layerBounds[layer];
  const uint32_t bit = 1u << uint32_t(layer);
  if (broadphase->changedLayers & bit) {
    broadphase->changedLayers &= ~bit;
    bounds.clear();
    float widest = 0.0f;
    for (const btBroadphaseProxy* p : layerProxies[layer]) {
      bounds.push_back({p->m_aabbMin, p->m_aabbMax, static_cast<const btCollisionObject*>(p->m_clientObject)});
      widest = std::max(widest, float(p->m_aabbMax.x() - p->m_aabbMin.x()));
    }
    std::sort(bounds.begin(), bounds.end(),
              [](const LayerBounds& a, const LayerBounds& b) { return a.min.x() < b.min.x(); });
    layerWidest[layer] = widest;
  }
  // Everything that starts left of mn.x - widest also ends left of mn.x.
  const btScalar from = mn.x() - layerWidest[layer];
  // With a widest box of 2 m and a query from x = 10 to 12, the scan starts at boxes beginning at
  // x = 8 and stops at the first one beginning beyond 12.
  auto it = std::lower_bound(bounds.begin(), bounds.end(), from,
                             [](const LayerBounds& b, btScalar x) { return b.min.x() < x; });
  for (; it != bounds.end() && it->min.x() <= mx.x(); ++it)
    if (TestAabbAgainstAabb2(it->min, it->max, mn, mx)) out.push_back(it->object);
}

// Bullet creates the broadphase handle in addRigidBody, so Index comes after it; Unsettle ignores
// bodies outside the world, so inWorld is set before it.
void PhysicsWorldImpl::AddToWorld(BodyRecord& r) {
  if (r.inWorld || !r.enabled) return;
  const int group = int(1u << uint32_t(r.layer));
  world->addRigidBody(r.body.get(), group, int(r.mask));
  r.inWorld = true;
  Index(r);
  Unsettle(r);
}

void PhysicsWorldImpl::RemoveFromWorld(BodyRecord& r) {
  if (!r.inWorld) return;
  // Has to come first: it needs the body still in the world with its box.
  WakeNeighbours(r);
  world->removeRigidBody(r.body.get());
  r.inWorld = false;
  Unindex(r);
  Settle(r);
}

// Puts a kinematic body on the list that saveKinematicState walks, or restarts the count if it is
// already there. unsettledPos is its index in that list, or -1.
void PhysicsWorldImpl::Unsettle(BodyRecord& r) {
  // Two steps: the first turns the move into a velocity, the second sees the body stand still.
  constexpr int kStepsToSettle = 2;
  if (!r.inWorld || r.type != BodyType::Kinematic) return;
  if (r.unsettledPos >= 0) {
    world->unsettled[size_t(r.unsettledPos)].stepsLeft = kStepsToSettle;
    return;
  }
  r.unsettledPos = int(world->unsettled.size());
  world->unsettled.push_back({SlotOf(r), kStepsToSettle});
}

void PhysicsWorldImpl::Settle(BodyRecord& r) {
  if (r.unsettledPos >= 0) world->TakeOff(size_t(r.unsettledPos));
}

void KinematicWorld::TakeOff(size_t at) {
  BodyRecord& r = (*records)[unsettled[at].slot];
  unsettled[at] = unsettled.back();
  (*records)[unsettled[at].slot].unsettledPos = int(at);
  unsettled.pop_back();
  // Comes last on purpose: when the removed entry is itself the last one, the line that updates
  // the moved entry has just written `at` into this same record.
  r.unsettledPos = -1;
}

// Replaces Bullet's walk over all kinematic bodies with one over the unsettled ones, where the
// velocity follows from the change of pose since the previous step.
void KinematicWorld::saveKinematicState(btScalar timeStep) {
  // What Bullet does for every kinematic body, each on its own: the order does not matter.
  for (size_t i = 0; i < unsettled.size();) {
    Unsettled& u = unsettled[i];
    btRigidBody* body = (*records)[u.slot].body.get();
    const bool kinematic = body->isKinematicObject();
    if (kinematic && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    // An entry starting at 2 stays after the first step and leaves after the second. A body that
    // is no longer kinematic leaves at once.
    if (kinematic && --u.stepsLeft > 0) ++i;
    else TakeOff(i);  // the last entry moves into its place and is visited next
  }
}

// Bullet keeps group and mask in the broadphase proxy, so new values take effect by removing and
// adding the body again, which also makes the pair filter judge its pairs afresh. Unlike
// RemoveFromWorld, this wakes no neighbours and keeps the unsettled entry.
void PhysicsWorldImpl::Refilter(BodyRecord& r) {
  if (!r.inWorld) return;
  world->removeRigidBody(r.body.get());
  r.inWorld = false;
  Unindex(r);
  AddToWorld(r);
}

// Queues the exits right away instead of at the next step. Erasing the pairs keeps CollectContacts
// from reporting the same exits again.
void PhysicsWorldImpl::DropPairsOf(uint32_t slot) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    const TrackedPair& p = it->second;
    if (p.a.id - 1 != slot && p.b.id - 1 != slot) {
      ++it;
      continue;
    }
    pending.push_back(
        p.Event(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit));
    it = pairs.erase(it);
  }
}

// The box is grown by 5 cm per side so that bodies resting against this one are found even with a
// small gap between the boxes.
void PhysicsWorldImpl::WakeNeighbours(BodyRecord& r) {
  if (!r.inWorld) return;
  btVector3 mn, mx;
  r.body->getAabb(mn, mx);
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  WakeCallback cb;
  cb.self = r.body.get();
  broadphase->aabbTest(mn - pad, mx + pad, cb);
}

void PhysicsWorldImpl::StepOnce() {
  // Taken before the step because the solver changes velocities on impact; CollectContacts needs
  // the speed at which the bodies met. Indexed by slot, like the records.
  velocityBeforeStep.resize(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const BodyRecord& r = records[i];
    // A static body's velocity is zero and nothing changes it: no need to read the body.
    velocityBeforeStep[i] = (r.alive && r.inWorld && r.type != BodyType::Static)
                                ? ToGlm(r.body->getLinearVelocity())
                                : glm::vec3(0.0f);
  }
  // One step of exactly the fixed length: the accumulator lives in Simulate().
  world->stepSimulation(settings.fixedStep, 0, settings.fixedStep);
  ++stepCount;
  CollectContacts();
}

void PhysicsWorldImpl::CollectContacts() {
  struct Current {
    TrackedPair pair;
    bool touching = false;
    std::vector<BodyContact> points;
  };
  // An ordered map, so the order of events follows the pair keys and not the order in which Bullet
  // happens to list its manifolds.
  std::map<uint64_t, Current> current;

  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const BodyRecord* r0 = RecordOf(m->getBody0());
    const BodyRecord* r1 = RecordOf(m->getBody1());
    if (!r0 || !r1) continue;
    const uint32_t s0 = SlotOf(*r0), s1 = SlotOf(*r1);
    const bool zeroIsA = s0 < s1;
    // A pair can have several manifolds; they are merged into one entry. The body with the lower
    // slot is always A.
    auto [it, inserted] = current.try_emplace(PairKey(s0, s1));
    Current& c = it->second;
    if (inserted) {
      const BodyRecord& ra = zeroIsA ? *r0 : *r1;
      const BodyRecord& rb = zeroIsA ? *r1 : *r0;
      c.pair.a = ra.Handle(SlotOf(ra));
      c.pair.b = rb.Handle(SlotOf(rb));
      c.pair.userDataA = ra.userData;
      c.pair.userDataB = rb.userData;
      c.pair.trigger = ra.trigger || rb.trigger;
    }
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() <= kTouchDistance) c.touching = true;
      // The first point decides which shapes the pair names. Outside a compound, Bullet's index is
      // no shape index (for a mesh it can be a triangle), so 0 is used.
      if (c.points.empty()) {
        auto childIndex = [](const BodyRecord& r, int index) {
          return (r.compound && index >= 0 && size_t(index) < r.shapes.size()) ? index : 0;
        };
        const int i0 = childIndex(*r0, pt.m_index0), i1 = childIndex(*r1, pt.m_index1);
        const BodyRecord& ra = zeroIsA ? *r0 : *r1;
        const BodyRecord& rb = zeroIsA ? *r1 : *r0;
        c.pair.shapeA = zeroIsA ? i0 : i1;
        c.pair.shapeB = zeroIsA ? i1 : i0;
        c.pair.shapeUserDataA = ra.shapes.empty() ? 0 : ra.shapes[size_t(c.pair.shapeA)].userData;
        c.pair.shapeUserDataB = rb.shapes.empty() ? 0 : rb.shapes[size_t(c.pair.shapeB)].userData;
      }
      BodyContact cp;
      cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal is on body 1 pointing toward body 0.
      const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
      // The normal points toward A whichever way round Bullet holds the bodies. For a ball in slot
      // 5 on a floor in slot 2, A is the floor and the normal points down.
      cp.normal = zeroIsA ? n : -n;
      cp.separation = pt.getDistance();
      c.points.push_back(cp);
    }
  }

  std::map<uint64_t, TrackedPair> now;
  std::vector<ContactEvent> exits, enters, stays;
  for (auto& [key, c] : current) {
    auto prev = pairs.find(key);
    // A pair whose trigger state changed counts as new: it gets an exit of the old kind and an
    // enter of the new kind in the same step.
    const bool wasTouching = prev != pairs.end() && prev->second.trigger == c.pair.trigger;
    // A new pair with a 5 mm gap is skipped and one at 0.5 mm enters; once entered, it may open to
    // 5 mm again without an exit.
    if (!c.touching && !wasTouching) continue;
    // A pair keeps the shapes it entered with, so its exit names the same colliders.
    const TrackedPair& pair = now.emplace(key, wasTouching ? prev->second : c.pair).first->second;
    if (!wasTouching) {
      ContactEvent e = pair.Event(pair.trigger ? ContactEventType::TriggerEnter
                                               : ContactEventType::CollisionEnter);
      if (!pair.trigger) {
        e.relativeVelocity = velocityBeforeStep[pair.a.id - 1] - velocityBeforeStep[pair.b.id - 1];
        e.points = std::move(c.points);
      }
      enters.push_back(std::move(e));
    }
    // Only trigger pairs get stay events, starting in the very step they enter.
    if (pair.trigger) stays.push_back(pair.Event(ContactEventType::TriggerStay));
  }
  for (auto& [key, p] : pairs) {
    auto it = now.find(key);
    if (it != now.end() && it->second.trigger == p.trigger) continue;
    exits.push_back(p.Event(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit));
  }
  pairs = std::move(now);
  // Exits go out before enters, and enters before stays.
  for (auto* list : {&exits, &enters, &stays})
    for (ContactEvent& e : *list) pending.push_back(std::move(e));
}

}  // namespace sf
