#include "platform/kits/Projectile.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/DamageBase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace sf {
namespace {

// How far past a surface the line goes on when the projectile flies on through it, units.
constexpr float kPastSurface = 0.01f;
// The line starts this far behind the projectile: a stretch that ended exactly on a surface
// must still find it from the next frame's start, units.
constexpr float kBackOff = 0.05f;
// Most surfaces one frame's stretch is cast past (owner parts, things the shot flew through).
constexpr int kMaxCastsPerFrame = 8;

}  // namespace

bool Projectile::FliesByPhysics() const {
  const Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  return rb && !rb->isKinematic;
}

bool Projectile::IsOwnPart(const GameObject* obj) const {
  return obj && obj->transform()->IsChildOf(transform());
}

bool Projectile::IsOwnerPart(const GameObject* obj) const {
  const GameObject* o = owner.get();
  return o && obj && obj->transform()->IsChildOf(o->transform());
}

void Projectile::IgnoreOwnerCollisions() {
  GameObject* o = owner.get();
  if (!o) return;
  const std::vector<Collider*> mine = gameObject()->GetComponentsInChildren<Collider>(true);
  if (mine.empty()) return;
  for (Collider* theirs : o->GetComponentsInChildren<Collider>(true))
    for (Collider* c : mine) Physics::IgnoreCollision(c, theirs, true);
}

void Projectile::Awake() {
  IgnoreOwnerCollisions();
  if (FliesByPhysics()) {
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    rb->setVelocity(transform()->forward() * speed);
    launched_ = true;
  }
  if (lifetime > 0.f) Destroy(gameObject(), lifetime);
}

void Projectile::Start() {
  // An owner set after the copy was made (not through a launcher) still must not be hit.
  IgnoreOwnerCollisions();
}

void Projectile::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0.f) return;
  Home(dt);
  if (FliesByPhysics()) {
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    if (!launched_) {
      rb->setVelocity(transform()->forward() * speed);
      launched_ = true;
    } else if (target && homingTurnRate > 0.f) {
      rb->setVelocity(transform()->forward() * glm::length(rb->velocity()));
    }
    return;
  }
  FlyStraight(dt);
}

void Projectile::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) passed_.insert(collision.collider->instanceId());
  ++hits_;
  contactFrame_ = Time::frameCount();
}

void Projectile::Home(float dt) {
  const Transform* t = target.get();
  if (!t || homingTurnRate <= 0.f) return;
  const Vec3 to = t->position() - transform()->position();
  if (glm::dot(to, to) < 1e-8f) return;
  const Quat want = math::LookRotation(to, math::kUp);
  transform()->setRotation(math::RotateTowards(transform()->rotation(), want, homingTurnRate * dt));
}

void Projectile::FlyStraight(float dt) {
  const Vec3 dir = transform()->forward();
  const float stretch = speed * dt;
  if (stretch <= 0.f) return;
  // Touched something through the physics this frame: its damage base has had its hit; the
  // shot goes on next frame if it still exists.
  if (contactFrame_ == Time::frameCount()) return;
  const Vec3 from = transform()->position();
  const Vec3 to = from + dir * stretch;
  Vec3 start = from - dir * kBackOff;
  for (int i = 0; i < kMaxCastsPerFrame; ++i) {
    RaycastHit hit;
    if (!Physics::Linecast(start, to, hit, hitMask, QueryTriggerInteraction::Ignore)) break;
    Collider* c = hit.collider;
    GameObject* other = c ? c->gameObject() : nullptr;
    const bool skip = !other || IsOwnPart(other) || IsOwnerPart(other) || passed_.count(c->instanceId()) > 0;
    if (!skip) {
      transform()->setPosition(hit.point);
      flown_ += glm::length(hit.point - from);
      passed_.insert(c->instanceId());
      ++hits_;
      DeliverHit(hit, dir * speed);
      if (!gameObject()->GetComponentInChildren<DamageBase>(true)) {
        Destroy(gameObject());  // a plain shot ends at its first hit
        return;
      }
      // The damage base decides between removal (at the end of this frame) and flying on;
      // either way this frame's flight ends at the surface, so one frame never hands over two
      // hits. A shot that flies on goes on from here next frame, past what it just hit.
      return;
    }
    start = hit.point + dir * kPastSurface;
    if (glm::dot(to - start, dir) <= 0.f) break;
  }
  flown_ += glm::length(to - transform()->position());
  transform()->setPosition(to);
}

void Projectile::DeliverHit(const RaycastHit& hit, const Vec3& velocity) {
  Collision col;
  col.collider = hit.collider;
  col.gameObject = hit.collider->gameObject();
  col.transform = hit.transform ? hit.transform : hit.collider->transform();
  col.rigidbody = hit.rigidbody;
  col.relativeVelocity = -velocity;  // the other side's velocity minus ours (it is taken as still)
  ContactPoint p;
  p.point = hit.point;
  p.normal = hit.normal;
  p.thisCollider = gameObject()->GetComponentInChildren<Collider>(true);
  p.otherCollider = hit.collider;
  col.contacts.push_back(p);
  // As with physics contacts, disabled behaviours hear it too; the list is copied first because
  // a receiver may add or remove behaviours.
  std::vector<Behaviour*> receivers;
  for (const auto& b : gameObject()->behaviours()) receivers.push_back(b.get());
  for (Behaviour* b : receivers)
    if (b != this && !b->isDestroyed()) b->OnCollisionEnter(col);
}

}  // namespace sf
