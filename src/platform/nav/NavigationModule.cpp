/*
 * Owns a world's navmesh and crowd and steps the registered agents. Build turns the enabled static
 * colliders into a triangle source, asks NavMeshCache for a matching mesh and builds one only on a
 * miss. Building is lazy: unloading a scene clears the mesh and sets buildWanted_, and the next
 * EnsureBuilt, which agents call from SetDestination and Warp, does the work. FixedStep itself
 * does not trigger a build.
 */
#include "platform/nav/NavigationModule.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/Collider.h"

namespace sf {

NavigationModule::NavigationModule(World& world) : world_(world), crowd_(mesh_) {}

NavigationModule::~NavigationModule() {
  // Agents still registered may be disabled later; a null module makes their OnDisable return
  // early instead of reaching into a destroyed object.
  for (NavMeshAgent* a : agents_) a->state_->module = nullptr;
}

NavigationModule* NavigationModule::Of(World* world) {
  return world ? world->GetOrCreateModule<NavigationModule>() : nullptr;
}

bool NavigationModule::Build() {
  // Cleared before the work starts, so a failed build is not repeated at every EnsureBuilt; the
  // next scene unload asks again.
  buildWanted_ = false;
  NavMeshSource source;
  std::vector<std::string> moved;
  for (Collider* c : world_.FindObjectsOfType<Collider>(false)) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->GetComponentInParent<NavMeshAgent>()) continue;  // walkers are not ground
    if (!c->isStaticGeometry()) {
      // Triggers and colliders marked as not navigationStatic are left out silently; only solids
      // that were expected to stay put are reported.
      if (c->navigationStatic && !c->isTrigger && c->wasMoved()) moved.push_back(c->gameObject()->path());
      continue;
    }
    const Transform* t = c->transform();
    const ShapeDesc s = c->Shape(t->lossyScale());
    const Vec3 centre = t->position() + t->rotation() * s.center;
    const Quat rot = t->rotation() * s.rotation;
    switch (s.type) {
      case ShapeType::Box:
        source.AddBox(centre, s.halfExtents, rot);
        break;
      case ShapeType::Sphere:
        // Round shapes go in as boxes that enclose them: a sphere of radius 1 becomes a cube of
        // side 2, a capsule of radius 0.5 and height 2 a 1 by 2 by 1 box.
        source.AddBox(centre, Vec3(s.radius), rot);
        break;
      case ShapeType::Capsule:
        source.AddBox(centre, Vec3(s.radius, s.height * 0.5f, s.radius), rot);
        break;
      case ShapeType::Mesh:
        // The transform's scale was already passed to Shape, so it is 1 here.
        source.AddTriangles(s.vertices, s.indices, centre, rot, Vec3(1.f));
        break;
    }
  }
  if (!moved.empty()) {
    // Whether a moving solid has moved yet depends on the frame the build falls in, and so on
    // the frame times: the mesh would differ between runs.
    Debug::LogWarning("Navigation: " + std::to_string(moved.size()) + " level solid(s) moved before the navmesh was built ('" +
                      moved.front() + "'" + (moved.size() > 1 ? ", ..." : "") +
                      ") and are left out of it; mark colliders that code moves with navigationStatic = false.");
  }
  // Computed even with the cache off, because the log lines and geometryKey_ use it too.
  const uint64_t key = NavMeshCache::Key(source, buildSettings);
  geometryKey_ = key;
  char keyText[24];
  std::snprintf(keyText, sizeof keyText, "%016llx", static_cast<unsigned long long>(key));
  const std::string from = std::string(" (") + std::to_string(source.TriangleCount()) + " triangles, geometry key " + keyText + ")";
  const bool cached = NavMeshCache::Enabled();
  if (cached) {
    const NavMeshCache::Hit hit = NavMeshCache::Load(key, mesh_);
    if (hit != NavMeshCache::Hit::None) {
      Debug::Log(std::string("Navigation: navmesh loaded from the ") +
                 (hit == NavMeshCache::Hit::Memory ? "memory" : "disk") + " cache with " +
                 std::to_string(mesh_.PolygonCount()) + " polygons in " + std::to_string(mesh_.TileCount()) +
                 " tiles" + from);
      return true;
    }
  }
  if (!mesh_.Build(source, buildSettings)) return false;
  Debug::Log("Navigation: navmesh built with " + std::to_string(mesh_.PolygonCount()) +
             " polygons in " + std::to_string(mesh_.TileCount()) + " tiles" + from);
  if (cached) NavMeshCache::Store(key, mesh_);
  return true;
}

void NavigationModule::EnsureBuilt() {
  if (buildWanted_) Build();
}

void NavigationModule::FixedStep(float dt) {
  if (agents_.empty()) return;
  // Iterates over a copy, so a change to agents_ during the step cannot invalidate the loops.
  // Every agent hands in its state before the single crowd update, and results are written back
  // only after it.
  const std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) a->BeforeStep();
  crowd_.Update(dt);
  for (NavMeshAgent* a : agents) a->AfterStep();
}

void NavigationModule::OnSceneUnloading() {
  mesh_.Clear();
  buildWanted_ = true;
}

void NavigationModule::Register(NavMeshAgent* agent) {
  // A second entry would step the agent twice.
  if (std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) return;
  agents_.push_back(agent);
}

void NavigationModule::Unregister(NavMeshAgent* agent) {
  // Removing an agent that is not listed changes nothing, and the others keep their order.
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

}  // namespace sf
