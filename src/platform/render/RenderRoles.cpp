/*
 * Sorts a world's behaviours into the lists a frame is built from and keeps the result per thread.
 * Of walks the world again only when the world or its stamp differs from the kept one, and
 * RolesOfClass spares that walk repeated casts.
 */
#include "platform/render/RenderRoles.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContributor.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace sf {
namespace {

enum RoleBits : uint8_t { kNoRole = 0, kCameraRole = 1, kLightRole = 2, kMeshRole = 4, kContributorRole = 8 };

// What a behaviour is to the frame depends on its class alone, so each class is asked once.
uint8_t RolesOfClass(const Behaviour* b) {
  thread_local std::unordered_map<const std::type_info*, uint8_t> roles;
  const std::type_info* type = &typeid(*b);
  if (auto it = roles.find(type); it != roles.end()) return it->second;
  uint8_t role = kNoRole;
  // The tests are independent because one class may have several roles: a light that also
  // contributes gets 2 | 8 = 10 and lands in both lists.
  if (dynamic_cast<const Camera*>(b)) role |= kCameraRole;
  if (dynamic_cast<const Light*>(b)) role |= kLightRole;
  if (dynamic_cast<const MeshRenderer*>(b)) role |= kMeshRole;
  if (dynamic_cast<const FrameContributor*>(b)) role |= kContributorRole;
  return roles.emplace(type, role).first->second;
}

}  // namespace

const RenderRoles& RenderRoles::Of(const World& world) {
  thread_local RenderRoles kept;
  if (kept.world_ == &world && kept.stamp_ == world.behavioursStamp()) return kept;
  kept.cameras.clear();
  kept.lights.clear();
  kept.meshes.clear();
  kept.contributors.clear();
  for (Behaviour* b : world.FindObjectsOfType<Behaviour>(true)) {
    const uint8_t role = RolesOfClass(b);
    if (role & kCameraRole) kept.cameras.push_back(static_cast<Camera*>(b));
    if (role & kLightRole) kept.lights.push_back(static_cast<Light*>(b));
    if (role & kMeshRole) kept.meshes.push_back(static_cast<MeshRenderer*>(b));
    // FrameContributor is reached by a cast at run time, and the behaviour is stored beside it
    // because Drawn needs a Behaviour.
    if (role & kContributorRole) kept.contributors.emplace_back(b, dynamic_cast<const FrameContributor*>(b));
  }
  kept.world_ = &world;
  kept.stamp_ = world.behavioursStamp();
  return kept;
}

// The lists include inactive behaviours, so callers must ask this at the time of use.
bool RenderRoles::Drawn(const Behaviour* b) { return !b->isDestroyed() && b->isActiveAndEnabled(); }

}  // namespace sf
