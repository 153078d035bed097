/*
 * Answers scene queries and changes collision settings by forwarding them to the physics module of
 * the current world. Calls that need the module get it through Current, which refreshes it first.
 * Query hits come back as shape ids, which are looked up to find the colliders. Without a module,
 * queries find nothing and changes to ignored pairs, ignored layers or gravity are dropped. The
 * trigger default is kept here instead, so it is shared by all worlds.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"

namespace sf {

namespace {

bool g_queriesHitTriggers = true;

// Gives null when the current world has no module, so each caller has to check before using it.
PhysicsModule* Current() {
  PhysicsModule* m = PhysicsModule::Of(World::Current());
  if (m) m->Refresh();
  return m;
}

// UseGlobal reads the flag at the time of the call: with the flag false it gives Ignore, while an
// explicit Collide still gives Include.
TriggerQuery Resolve(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal)
    return g_queriesHitTriggers ? TriggerQuery::Include : TriggerQuery::Ignore;
  return q == QueryTriggerInteraction::Collide ? TriggerQuery::Include : TriggerQuery::Ignore;
}

// Writes to `hit` only on success, so a miss, or an id that maps to no collider, leaves the
// caller's values untouched.
bool Fill(PhysicsModule& m, const std::optional<RayHit>& ray, RaycastHit& hit) {
  if (!ray) return false;
  Collider* c = m.ColliderById(ray->shapeUserData);
  if (!c) return false;
  hit.point = ray->point;
  hit.normal = ray->normal;
  hit.distance = ray->distance;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  hit.transform = c->transform();
  return true;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsModule* m = Current();
  if (!m) return out;
  // Hits whose id maps to no collider are skipped, and the rest keep the order of the physics
  // query.
  for (const OverlapHit& h : m->physics().OverlapSphere(position, radius, layerMask, Resolve(triggers)))
    if (Collider* c = m->ColliderById(h.shapeUserData)) out.push_back(c);
  return out;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsModule* m = Current();
  if (!m) return false;
  return Fill(*m, m->physics().Raycast(origin, direction, maxDistance, layerMask, Resolve(triggers)), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  PhysicsModule* m = Current();
  if (!m) return false;
  return Fill(*m, m->physics().LineCast(start, end, layerMask, Resolve(triggers)), hit);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (PhysicsModule* m = Current()) m->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsModule* m = Current();
  return m && m->IsIgnoringCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsModule* m = Current()) m->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsModule* m = Current();
  return m && m->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 Physics::gravity() {
  PhysicsModule* m = Current();
  // With no module the caller still gets a downward pull of 9.81, whatever was passed to
  // setGravity.
  return m ? m->physics().Gravity() : Vec3(0.f, -9.81f, 0.f);
}

void Physics::setGravity(const Vec3& g) {
  if (PhysicsModule* m = Current()) m->physics().SetGravity(g);
}

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }

}  // namespace sf
