/*
 * Mirrors colliders and rigid bodies into one PhysicsWorld and carries poses and contacts back
 * out. Registering only marks components dirty; Refresh turns the marks into bodies, colliders
 * first because they decide which rigid body a shape joins, then the rigid bodies whose shape
 * lists changed. A solid, non-character collider under a registered rigid body becomes a
 * "compound" member without a body of its own; other colliders own one. FixedStep pushes
 * transforms in, steps, writes poses back and delivers contact events. Instance ids travel as user
 * data, so an event finds its colliders through byId_.
 */
#include "platform/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

namespace {

// Poses closer than this count as unchanged, so float noise from parent transforms does not
// turn into teleports.
constexpr float kPoseEpsilon = 1e-5f;

bool SamePose(const Vec3& p, const Quat& q, const Vec3& p0, const Quat& q0) {
  const Vec3 d = p - p0;
  if (std::abs(d.x) > kPoseEpsilon || std::abs(d.y) > kPoseEpsilon || std::abs(d.z) > kPoseEpsilon)
    return false;
  // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
  // angle between them: a turn of 0.002 rad gives about 0.9999995 and already counts as a change.
  return std::abs(glm::dot(q, q0)) > 1.f - 1e-7f;
}

// Same tolerance as SamePose, for values without a rotation: scales and character centres.
bool SameVec(const Vec3& a, const Vec3& b) {
  return std::abs(a.x - b.x) <= kPoseEpsilon && std::abs(a.y - b.y) <= kPoseEpsilon &&
         std::abs(a.z - b.z) <= kPoseEpsilon;
}

// Puts the smaller id first, so (7, 3) and (3, 7) both become {3, 7} and a pair is found whichever
// way round it is asked for.
std::pair<uint64_t, uint64_t> Key(uint64_t a, uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// Runs `moment` on the behaviours of the collider's own object and of its rigid body's object, so
// a script next to the Rigidbody hears hits on child colliders. When both are the same object the
// second target stays null, which keeps it from hearing the contact twice.
template <class F>
void Send(Collider* c, F&& moment) {
  GameObject* targets[2] = {c->gameObject(), nullptr};
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != targets[0])
    targets[1] = rb->gameObject();
  for (GameObject* o : targets) {
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
    // The pointers are copied first because a handler may add behaviours and so change the list
    // being walked. A behaviour destroyed by an earlier handler is skipped through isDestroyed, so
    // it has to stay allocated until the loop ends.
    std::vector<Behaviour*> receivers;
    for (const auto& b : o->behaviours()) receivers.push_back(b.get());
    // Disabled behaviours hear contacts too, so that one can switch itself on in response.
    for (Behaviour* b : receivers)
      if (!b->isDestroyed() && (b->isActiveAndEnabled() || !b->enabled())) moment(b);
  }
}

}  // namespace

PhysicsModule::PhysicsModule(World& world)
    : world_(world), physics_([] {
        PhysicsWorld::Settings s;
        s.fixedStep = Time::fixedDeltaTime();
        return s;
      }()) {
  // All bits set: layers collide with each other until IgnoreLayerCollision clears a pair.
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), 0xFFFFFFFFu);
}

PhysicsModule::~PhysicsModule() {
  // Components still alive (only when the world is torn down oddly) must not call back.
  for (auto& [id, c] : byId_) c->state_->module = nullptr;
  for (Rigidbody* rb : rigidbodies_) rb->state_->module = nullptr;
}

PhysicsModule* PhysicsModule::Of(World* world) {
  return world ? world->GetOrCreateModule<PhysicsModule>() : nullptr;
}

// ---- registration ------------------------------------------------------------------------------

void PhysicsModule::Register(Collider* c) {
  auto& s = c->state_.value;
  s.module = this;
  byId_[c->instanceId()] = c;
  // A second call refreshes the module pointer and the id entry but stops here, so colliders_
  // holds a collider once.
  if (s.registered) return;
  s.registered = true;
  // Both flags are needed: this one picks the collider out, dirty_ makes Refresh run at all.
  s.dirty = true;
  colliders_.push_back(c);
  dirty_ = true;
}

// Takes the collider's shape out of the simulation at once. Its byId_ entry stays, so that exit
// events still waiting in the world can be resolved to it by Deliver.
void PhysicsModule::Unregister(Collider* c) {
  auto& s = c->state_.value;
  if (!s.registered) return;
  s.registered = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  // Has to come before attached is cleared below, because it finds the shape list to leave through
  // that pointer.
  LeaveCompound(c);
  DropOwnBody(c);
  s.attached = nullptr;
  s.dirty = true;
}

void PhysicsModule::Forget(Collider* c) {
  Unregister(c);
  // Only noted here; OnObjectsRemoved erases the id after the last events that may name it are
  // delivered.
  dying_.push_back(c->instanceId());
}

void PhysicsModule::Freed(const Collider* c) {
  auto it = byId_.find(c->instanceId());
  // The pointer is compared too, so an entry that meanwhile belongs to another collider is left
  // alone.
  if (it != byId_.end() && it->second == c) byId_.erase(it);
}

void PhysicsModule::Register(Rigidbody* rb) {
  auto& s = rb->state_.value;
  s.module = this;
  if (s.registered) return;
  s.registered = true;
  s.dirty = true;
  rigidbodies_.push_back(rb);
  // Colliders below it now move with it.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false))
    if (c->state_->registered) c->state_->dirty = true;
  dirty_ = true;
}

void PhysicsModule::Unregister(Rigidbody* rb) {
  auto& s = rb->state_.value;
  if (!s.registered) return;
  s.registered = false;
  rigidbodies_.erase(std::remove(rigidbodies_.begin(), rigidbodies_.end(), rb), rigidbodies_.end());
  // Covers compound members and the triggers that followed this body. Marked dirty, they get a
  // body of their own or join a rigid body higher up at the next Refresh; this one is passed over
  // because registered is already false.
  for (Collider* c : colliders_) {
    if (c->state_->attached.get() != rb) continue;
    c->state_->compound = false;
    c->state_->attached = nullptr;
    c->state_->dirty = true;
  }
  s.colliders.clear();
  if (!s.body.IsNone()) physics_.RemoveBody(s.body);
  s.body = {};
  s.dirty = true;
  s.mass = -1.f;  // tuning is applied afresh when it comes back
  dirty_ = true;
}

Collider* PhysicsModule::ColliderById(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

BodyHandle PhysicsModule::BodyOf(const Collider* c) {
  if (!c) return {};
  const auto& s = c->state_.value;
  // A compound member answers with its rigid body's handle, which is still empty until
  // RebuildRigidbody has run.
  if (s.compound) return s.attached ? s.attached->state_->body : BodyHandle{};
  return s.body;
}

BodyHandle PhysicsModule::BodyOf(const Rigidbody* rb) { return rb ? rb->state_->body : BodyHandle{}; }

// Climbs from the collider's own object towards the root and takes the first registered Rigidbody,
// so the nearest one wins and a disabled one in between is passed over.
Rigidbody* PhysicsModule::FindAttachedRigidbody(const Collider* c) {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
      if (rb->state_->registered) return rb;
  return nullptr;
}

// ---- building bodies ---------------------------------------------------------------------------

void PhysicsModule::Refresh() {
  if (!dirty_) return;
  dirty_ = false;
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->state_->dirty) RefreshCollider(colliders_[i]);
  // Must follow the collider loop, which marks the rigid bodies that gained, lost or changed a
  // shape.
  for (Rigidbody* rb : rigidbodies_)
    if (rb->state_->dirty) RebuildRigidbody(rb);
  // LeaveCompound may have set the flag again during the first loop; the rigid bodies it marked
  // have just been rebuilt, so there is nothing left to do.
  dirty_ = false;
}

void PhysicsModule::RefreshCollider(Collider* c) {
  auto& s = c->state_.value;
  s.dirty = false;
  Transform* t = c->transform();
  // This and the next three fields are the snapshot SyncBeforeStep compares with to notice edits
  // made directly on the components.
  s.params = c->ShapeParams();
  s.scale = t->lossyScale();
  s.layer = c->gameObject()->layer();
  s.parent = t->parent();
  Rigidbody* rb = c->IsCharacter() ? nullptr : FindAttachedRigidbody(c);
  if (rb && !c->isTrigger) {
    // The shape now lives in the rigid body, so a body left over from before would make it collide
    // twice.
    DropOwnBody(c);
    // A collider already listed under the same rigid body is not added again; only the rebuild
    // below is needed for its new size or scale.
    if (!s.compound || s.attached.get() != rb) {
      LeaveCompound(c);
      s.attached = rb;
      s.compound = true;
      rb->state_->colliders.push_back(c);
    }
    rb->state_->dirty = true;
    return;
  }
  LeaveCompound(c);
  // Set after LeaveCompound, which clears it.
  s.attached = rb;  // a trigger on a rigid body follows it
  MakeOwnBody(c);
}

void PhysicsModule::LeaveCompound(Collider* c) {
  auto& s = c->state_.value;
  if (!s.compound) return;
  if (Rigidbody* rb = s.attached.get()) {
    auto& list = rb->state_->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    rb->state_->dirty = true;
    dirty_ = true;
  }
  s.compound = false;
  s.attached = nullptr;
}

void PhysicsModule::DropOwnBody(Collider* c) {
  auto& s = c->state_.value;
  if (!s.body.IsNone()) physics_.RemoveBody(s.body);
  // An empty handle reads as invalid, so MakeOwnBody will create a new body instead of updating
  // one.
  s.body = {};
}

// Creates the collider's own body, or updates it in place when the handle is still valid. Updating
// keeps the handle and with it the ignored pairs the world stores for the body.
void PhysicsModule::MakeOwnBody(Collider* c) {
  auto& s = c->state_.value;
  Transform* t = c->transform();
  const Vec3 scale = t->lossyScale();
  const Vec3 pos = t->position();
  const Quat rot = t->rotation();
  const int layer = c->gameObject()->layer();
  const uint64_t id = c->instanceId();
  const bool fresh = !physics_.IsValid(s.body);

  if (c->IsCharacter()) {
    auto* cc = static_cast<CharacterController*>(c);
    // Mirrored objects have negative scales, but sizes must be positive. With scale (2, 3, -4),
    // radius 0.5 and height 2 become 0.5 × 4 = 2 and 2 × 3 = 6.
    const Vec3 a = glm::abs(scale);
    const float radius = cc->radius * std::max(a.x, a.z);
    const float height = cc->height * a.y;
    if (fresh) {
      CharacterDesc d;
      // The body sits at the capsule's centre, not at the object's origin, so the offset goes
      // through the transform here and wherever the two are compared.
      d.position = t->TransformPoint(cc->center);
      d.radius = radius;
      d.height = height;
      d.slopeLimitDegrees = cc->slopeLimit;
      d.stepOffset = cc->stepOffset;
      d.skinWidth = cc->skinWidth;
      d.layer = layer;
      d.collisionMask = CollisionMaskOf(layer);
      d.userData = id;
      s.body = physics_.CreateCharacter(d);
    } else {
      physics_.SetCharacterSize(s.body, radius, height);
      physics_.SetCharacterLimits(s.body, cc->slopeLimit, cc->stepOffset, cc->skinWidth);
      physics_.SetLayer(s.body, layer);
      physics_.SetCollisionMask(s.body, CollisionMaskOf(layer));
      physics_.SetPosition(s.body, t->TransformPoint(cc->center));
    }
    // CharacterDesc has no trigger field, so the flag is set after creation.
    physics_.SetTrigger(s.body, c->isTrigger);
  } else {
    ShapeDesc shape = c->Shape(scale);
    shape.userData = id;
    // Static suits a collider that has never moved. One that follows a rigid body, or has moved
    // before, is kinematic, and s.moved keeps it so across rebuilds.
    const BodyType type = (s.attached || s.moved) ? BodyType::Kinematic : BodyType::Static;
    if (fresh) {
      BodyDesc d;
      d.type = type;
      d.shapes = {std::move(shape)};
      d.position = pos;
      d.rotation = rot;
      d.isTrigger = c->isTrigger;
      d.layer = layer;
      d.collisionMask = CollisionMaskOf(layer);
      d.userData = id;
      s.body = physics_.CreateBody(d);
    } else {
      physics_.SetShapes(s.body, {std::move(shape)});
      physics_.SetType(s.body, type);
      physics_.SetTrigger(s.body, c->isTrigger);
      physics_.SetLayer(s.body, layer);
      physics_.SetCollisionMask(s.body, CollisionMaskOf(layer));
      physics_.SetPose(s.body, pos, rot);
    }
  }
  s.position = pos;
  s.rotation = rot;
  // A new body knows none of the ignored pairs, because the world drops them together with the old
  // body.
  if (fresh) ApplyIgnores(id);
}

void PhysicsModule::RebuildRigidbody(Rigidbody* rb) {
  auto& s = rb->state_.value;
  s.dirty = false;
  Transform* t = rb->transform();
  const Vec3 pos = t->position();
  const Quat rot = t->rotation();
  const Quat inv = glm::inverse(rot);
  std::vector<ShapeDesc> shapes;
  for (Collider* c : s.colliders) {
    Transform* ct = c->transform();
    ShapeDesc shape = c->Shape(ct->lossyScale());
    const Quat relRot = inv * ct->rotation();
    // Brings the collider into the rigid body's frame. With the body unrotated at (10, 0, 0), a
    // collider at (12, 1, 0) and a shape centre of (0, 0.5, 0), relPos is (2, 1, 0) and the final
    // centre (2, 1.5, 0).
    const Vec3 relPos = inv * (ct->position() - pos);
    shape.center = relPos + relRot * shape.center;
    shape.rotation = relRot * shape.rotation;
    shape.userData = c->instanceId();
    shapes.push_back(std::move(shape));
    // For compound members these two fields hold the pose relative to the rigid body, not the
    // world pose MakeOwnBody stores; SyncBeforeStep compares them accordingly.
    c->state_->position = relPos;
    c->state_->rotation = relRot;
  }
  const bool fresh = !physics_.IsValid(s.body);
  if (fresh) {
    BodyDesc d;
    d.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.shapes = std::move(shapes);
    d.position = pos;
    d.rotation = rot;
    d.mass = rb->mass;
    d.useGravity = rb->useGravity;
    d.linearDrag = rb->drag;
    d.angularDrag = rb->angularDrag;
    d.continuousCollision = rb->continuousCollision;
    d.reportAllContacts = rb->reportAllContacts;
    d.layer = rb->gameObject()->layer();
    d.collisionMask = CollisionMaskOf(d.layer);
    d.userData = rb->instanceId();
    s.body = physics_.CreateBody(d);
    // Remembered so that the next sync does not take the starting pose for a move by game code.
    s.written = pos;
    s.writtenRotation = rot;
    if (s.hasPendingVelocity) {
      physics_.SetLinearVelocity(s.body, s.pendingVelocity);
      physics_.SetAngularVelocity(s.body, s.pendingAngularVelocity);
      s.hasPendingVelocity = false;
    }
  } else {
    // Only the shapes are replaced, so the body keeps its velocity. A changed pose is picked up by
    // the rigid body loop in SyncBeforeStep.
    physics_.SetShapes(s.body, shapes);
  }
  // Forced, so the cached values match the body from here on; freezeRotation reaches a new body
  // only this way, as BodyDesc does not carry it.
  ApplyRigidbodyTuning(rb, true);
  for (Collider* c : s.colliders) ApplyIgnores(c->instanceId());
}

// Compares the component's fields with the values applied last and passes on only the differences,
// or everything when forced.
void PhysicsModule::ApplyRigidbodyTuning(Rigidbody* rb, bool force) {
  auto& s = rb->state_.value;
  // Returns before the cache is touched, so a change made while there is no body is still seen as
  // one later.
  if (!physics_.IsValid(s.body)) return;
  const int layer = rb->gameObject()->layer();
  if (force || rb->isKinematic != s.isKinematic)
    physics_.SetType(s.body, rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
  if (force || rb->mass != s.mass) physics_.SetMass(s.body, rb->mass);
  if (force || rb->drag != s.drag || rb->angularDrag != s.angularDrag)
    physics_.SetDrag(s.body, rb->drag, rb->angularDrag);
  if (force || rb->useGravity != s.useGravity) physics_.SetUseGravity(s.body, rb->useGravity);
  if (force || rb->freezeRotation != s.freezeRotation)
    physics_.SetFreezeRotation(s.body, rb->freezeRotation);
  if (force || rb->reportAllContacts != s.reportAllContacts)
    physics_.SetReportAllContacts(s.body, rb->reportAllContacts);
  if (force || layer != s.layer) {
    physics_.SetLayer(s.body, layer);
    physics_.SetCollisionMask(s.body, CollisionMaskOf(layer));
  }
  s.isKinematic = rb->isKinematic;
  s.mass = rb->mass;
  s.drag = rb->drag;
  s.angularDrag = rb->angularDrag;
  s.useGravity = rb->useGravity;
  s.freezeRotation = rb->freezeRotation;
  s.reportAllContacts = rb->reportAllContacts;
  s.layer = layer;
}

// ---- ignoring ----------------------------------------------------------------------------------

void PhysicsModule::ApplyIgnores(uint64_t id) {
  for (const auto& [a, b] : ignored_) {
    if (a != id && b != id) continue;
    const BodyHandle ha = BodyOf(ColliderById(a)), hb = BodyOf(ColliderById(b));
    if (physics_.IsValid(ha) && physics_.IsValid(hb)) physics_.SetIgnoreCollision(ha, hb, true);
  }
}

void PhysicsModule::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  // Gives components registered a moment ago their bodies, so the pair can take effect at once.
  Refresh();
  const auto key = Key(a->instanceId(), b->instanceId());
  // The set outlives the bodies: a pair without bodies now is applied by ApplyIgnores when they
  // are built.
  if (ignore) ignored_.insert(key);
  else ignored_.erase(key);
  const BodyHandle ha = BodyOf(a), hb = BodyOf(b);
  if (physics_.IsValid(ha) && physics_.IsValid(hb)) physics_.SetIgnoreCollision(ha, hb, ignore);
}

bool PhysicsModule::IsIgnoringCollision(const Collider* a, const Collider* b) const {
  return a && b && ignored_.count(Key(a->instanceId(), b->instanceId())) > 0;
}

void PhysicsModule::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Debug::LogWarning("Physics: layers are 0..31; IgnoreLayerCollision(" + std::to_string(layerA) +
                      ", " + std::to_string(layerB) + ") is ignored.");
    return;
  }
  if (ignore) {
    // Both rows change, because two bodies meet only if both masks agree. For layers 3 and 5 this
    // clears bit 5 in row 3 and bit 3 in row 5.
    layerMasks_[layerA] &= ~(1u << layerB);
    layerMasks_[layerB] &= ~(1u << layerA);
  } else {
    layerMasks_[layerA] |= 1u << layerB;
    layerMasks_[layerB] |= 1u << layerA;
  }
  // Bodies keep a copy of their mask, so existing ones on either layer must be given the new row.
  // Compound members have no body here and are covered by the rigid body loop.
  for (Collider* c : colliders_) {
    const int l = c->gameObject()->layer();
    if (physics_.IsValid(c->state_->body) && (l == layerA || l == layerB))
      physics_.SetCollisionMask(c->state_->body, CollisionMaskOf(l));
  }
  for (Rigidbody* rb : rigidbodies_) {
    const int l = rb->gameObject()->layer();
    if (physics_.IsValid(rb->state_->body) && (l == layerA || l == layerB))
      physics_.SetCollisionMask(rb->state_->body, CollisionMaskOf(l));
  }
}

bool PhysicsModule::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (layerMasks_[layerA] & (1u << layerB)) == 0;
}

uint32_t PhysicsModule::CollisionMaskOf(int layer) const {
  return (layer >= 0 && layer < 32) ? layerMasks_[layer] : 0xFFFFFFFFu;
}

// ---- moving ------------------------------------------------------------------------------------

uint32_t PhysicsModule::MoveCharacter(CharacterController* cc, const Vec3& motion, bool simple,
                                      float dt) {
  Refresh();
  const BodyHandle h = cc->state_->body;
  if (!physics_.IsValid(h)) return CollisionFlags::None;
  Transform* t = cc->transform();
  const Vec3 centre = t->TransformPoint(cc->center);
  if (!SameVec(centre, physics_.Position(h))) physics_.SetPosition(h, centre);  // moved by code
  const uint32_t flags = simple ? physics_.SimpleMoveCharacter(h, motion, dt)
                                : physics_.MoveCharacter(h, motion);
  // Adds the distance really travelled, which walls may have cut short, not the one asked for. The
  // transform and the capsule then agree, and the next call sees no teleport.
  t->setPosition(t->position() + physics_.CharacterLastMove(h));
  return flags;
}

void PhysicsModule::SyncBeforeStep() {
  // Shape, layer, scale or hierarchy changes rebuild; compound members that moved inside their
  // rigid body rebuild it.
  for (Collider* c : colliders_) {
    auto& s = c->state_.value;
    Transform* t = c->transform();
    // Component fields are polled here. The last clause catches a flipped isTrigger: a compound
    // member that becomes a trigger must leave, and a trigger that becomes solid must join.
    if (c->ShapeParams() != s.params || !SameVec(t->lossyScale(), s.scale) ||
        c->gameObject()->layer() != s.layer || t->parent() != s.parent ||
        (s.compound != (s.attached && !c->isTrigger))) {
      s.dirty = true;
      dirty_ = true;
      continue;
    }
    if (s.compound && s.attached) {
      Transform* rt = s.attached->transform();
      const Quat inv = glm::inverse(rt->rotation());
      // The comparison is relative to the rigid body, so moving the whole object rebuilds nothing;
      // only a member that shifted within it does.
      if (!SamePose(inv * (t->position() - rt->position()), inv * t->rotation(), s.position, s.rotation)) {
        s.attached->state_->dirty = true;
        dirty_ = true;
      }
    }
  }
  Refresh();

  for (Collider* c : colliders_) {
    auto& s = c->state_.value;
    if (s.compound || !physics_.IsValid(s.body)) continue;
    Transform* t = c->transform();
    if (c->IsCharacter()) {
      const Vec3 centre = t->TransformPoint(static_cast<CharacterController*>(c)->center);
      if (!SameVec(centre, physics_.Position(s.body))) physics_.SetPosition(s.body, centre);
      continue;
    }
    const Vec3 pos = t->position();
    const Quat rot = t->rotation();
    if (SamePose(pos, rot, s.position, s.rotation)) continue;
    if (!s.attached && !s.moved) {
      // A collider without a rigid body that moves is kinematic from now on, so that what it
      // touches on the way reports contacts and triggers.
      s.moved = true;
      // The first move is a jump without velocity. Later ones go through MoveKinematic, which lets
      // the step derive a velocity and push what is in the way.
      physics_.SetType(s.body, BodyType::Kinematic);
      physics_.SetPose(s.body, pos, rot);
    } else {
      physics_.MoveKinematic(s.body, pos, rot);
    }
    s.position = pos;
    s.rotation = rot;
  }

  for (Rigidbody* rb : rigidbodies_) {
    auto& s = rb->state_.value;
    if (!physics_.IsValid(s.body)) continue;
    // Runs before the pose is written, because MoveKinematic needs a body that already has the
    // kinematic type.
    ApplyRigidbodyTuning(rb, false);
    Transform* t = rb->transform();
    const Vec3 pos = t->position();
    const Quat rot = t->rotation();
    // The transform is compared with the pose last exchanged with physics, so a difference means
    // something other than the simulation moved it.
    if (SamePose(pos, rot, s.written, s.writtenRotation)) continue;
    if (rb->isKinematic) physics_.MoveKinematic(s.body, pos, rot);
    else physics_.SetPose(s.body, pos, rot);  // moved by code: the body follows at once
    s.written = pos;
    s.writtenRotation = rot;
  }
}

void PhysicsModule::SyncAfterStep() {
  for (Rigidbody* rb : rigidbodies_) {
    auto& s = rb->state_.value;
    // Kinematic bodies are driven by their transforms, and sleeping ones have not moved.
    if (rb->isKinematic || !physics_.IsValid(s.body) || physics_.IsSleeping(s.body)) continue;
    Transform* t = rb->transform();
    t->setPosition(physics_.Position(s.body));
    t->setRotation(physics_.Rotation(s.body));
    // Read back from the transform, not from the body: rounding through the parents would
    // otherwise look like a move at the next sync.
    s.written = t->position();
    s.writtenRotation = t->rotation();
  }
}

void PhysicsModule::FixedStep(float dt) {
  physics_.SetFixedStep(dt);
  Deliver(physics_.TakeEvents());  // exits of colliders switched off since the last step
  SyncBeforeStep();
  physics_.Step();
  SyncAfterStep();
  // Delivered after SyncAfterStep, so handlers see the transforms as the step left them.
  Deliver(physics_.TakeEvents());
}

void PhysicsModule::OnObjectsRemoved(const std::vector<GameObject*>&) {
  // The removed colliders are still in memory: tell the survivors they left, then drop them.
  Deliver(physics_.TakeEvents());
  for (uint64_t id : dying_) {
    byId_.erase(id);
    // The dying id can be either half of a pair, so the whole set is searched.
    for (auto it = ignored_.begin(); it != ignored_.end();) {
      if (it->first == id || it->second == id) it = ignored_.erase(it);
      else ++it;
    }
  }
  dying_.clear();
}

// ---- contact moments ---------------------------------------------------------------------------

void PhysicsModule::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    Collider* a = ColliderById(e.shapeUserDataA);
    Collider* b = ColliderById(e.shapeUserDataB);
    // If either collider is gone the event is dropped for both sides.
    if (!a || !b) continue;
    switch (e.type) {
      case ContactEventType::CollisionEnter: {
        Collision toA, toB;
        toA.collider = b;
        toA.gameObject = b->gameObject();
        toA.transform = b->transform();
        toA.rigidbody = b->attachedRigidbody();
        // The event holds a's velocity minus b's; each side is told the other's velocity as seen
        // from itself. If a runs at 5 m/s into a resting b, a is given -5 and b is given +5 along
        // that direction.
        toA.relativeVelocity = -e.relativeVelocity;
        toB.collider = a;
        toB.gameObject = a->gameObject();
        toB.transform = a->transform();
        toB.rigidbody = a->attachedRigidbody();
        toB.relativeVelocity = e.relativeVelocity;
        for (const BodyContact& p : e.points) {
          // The event's normal points from b to a, so it is flipped for b: each side gets normals
          // pointing towards itself.
          toA.contacts.push_back({p.point, p.normal, p.separation, a, b});
          toB.contacts.push_back({p.point, -p.normal, p.separation, b, a});
        }
        Send(a, [&](Behaviour* r) { r->OnCollisionEnter(toA); });
        Send(b, [&](Behaviour* r) { r->OnCollisionEnter(toB); });
        break;
      }
      case ContactEventType::CollisionExit:
        break;  // no behaviour moment for it
      case ContactEventType::TriggerEnter:
        Send(a, [&](Behaviour* r) { r->OnTriggerEnter(b); });
        Send(b, [&](Behaviour* r) { r->OnTriggerEnter(a); });
        break;
      case ContactEventType::TriggerStay:
        Send(a, [&](Behaviour* r) { r->OnTriggerStay(b); });
        Send(b, [&](Behaviour* r) { r->OnTriggerStay(a); });
        break;
      case ContactEventType::TriggerExit:
        Send(a, [&](Behaviour* r) { r->OnTriggerExit(b); });
        Send(b, [&](Behaviour* r) { r->OnTriggerExit(a); });
        break;
    }
  }
}

}  // namespace sf
