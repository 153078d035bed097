#include "platform/render/RenderFrameBuilder.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContributor.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace sf {
namespace {

// What a behaviour class gives the frame. A city has thousands of behaviours, and asking each of
// them four times a frame whether it is a camera, a light, a mesh or a contributor was most of
// the frame's building; the answer depends on the class alone, so it is asked once per class.
enum FrameRole : uint8_t { kNone = 0, kCamera = 1, kLight = 2, kMesh = 4, kContributor = 8 };

uint8_t RoleOf(const Behaviour* b) {
  thread_local std::unordered_map<const std::type_info*, uint8_t> roles;
  const std::type_info* type = &typeid(*b);
  if (auto it = roles.find(type); it != roles.end()) return it->second;
  uint8_t role = kNone;
  if (dynamic_cast<const Camera*>(b)) role |= kCamera;
  if (dynamic_cast<const Light*>(b)) role |= kLight;
  if (dynamic_cast<const MeshRenderer*>(b)) role |= kMesh;
  if (dynamic_cast<const FrameContributor*>(b)) role |= kContributor;
  return roles.emplace(type, role).first->second;
}

}  // namespace

RenderFrame RenderFrameBuilder::Build(World& world) {
  RenderFrame f;
  const RenderSettings& settings = RenderSettings::Of(world);
  f.ambient = settings.ambientLight;
  f.fog = settings.fog;
  f.ground = settings.ground;

  // One walk over the behaviours, in creation order: the enabled camera of the highest depth
  // (the first of equals), the first enabled light, every enabled mesh; contributors add theirs
  // after the meshes.
  const Camera* camera = nullptr;
  const Light* light = nullptr;
  std::vector<const FrameContributor*> contributors;
  for (Behaviour* b : world.FindObjectsOfType<Behaviour>()) {
    const uint8_t role = RoleOf(b);
    if (role == kNone || !b->isActiveAndEnabled()) continue;
    if (role & kMesh) f.meshes.push_back(static_cast<const MeshRenderer*>(b)->ToInstance());
    if (role & kCamera) {
      const auto* c = static_cast<const Camera*>(b);
      if (!camera || c->depth > camera->depth) camera = c;
    }
    if ((role & kLight) && !light) light = static_cast<const Light*>(b);
    if (role & kContributor) contributors.push_back(dynamic_cast<const FrameContributor*>(b));
  }
  f.drawWorld = camera != nullptr;
  if (camera) f.camera = camera->ToRenderCamera();
  if (light) f.light = light->ToDirectionalLight();
  else f.light.intensity = 0.f;
  for (const FrameContributor* c : contributors) c->ContributeToFrame(f);
  return f;
}

}  // namespace sf
