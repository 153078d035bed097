/*
 * Collects one frame from a world: settings first, then the camera, the first drawable light, the
 * meshes, and last the contributors, which therefore receive a frame that already holds the rest.
 */
#include "platform/render/RenderFrameBuilder.h"

#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContributor.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRoles.h"
#include "platform/render/RenderSettings.h"

namespace sf {

RenderFrame RenderFrameBuilder::Build(World& world) {
  RenderFrame f;
  const RenderSettings& settings = RenderSettings::Of(world);
  f.ambient = settings.ambientLight;
  f.fog = settings.fog;
  f.ground = settings.ground;

  const Camera* camera = Camera::Drawing(world);
  f.drawWorld = camera != nullptr;
  // Without a camera the frame keeps RenderCamera's defaults, and everything below is still
  // collected.
  if (camera) f.camera = camera->ToRenderCamera();

  const RenderRoles& roles = RenderRoles::Of(world);
  f.light.intensity = 0.f;  // without a light, ambient only
  // The frame has room for one light, so the first drawable one in the list wins and later ones
  // are ignored.
  for (const Light* l : roles.lights) {
    if (!RenderRoles::Drawn(l)) continue;
    f.light = l->ToDirectionalLight();
    break;
  }
  f.meshes.reserve(roles.meshes.size());
  for (const MeshRenderer* m : roles.meshes) {
    if (RenderRoles::Drawn(m)) f.meshes.push_back(m->ToInstance());
  }
  // A contributor may change the world (and so the kept lists) while it adds to the frame.
  const std::vector<std::pair<Behaviour*, const FrameContributor*>> contributors = roles.contributors;
  for (const auto& [b, c] : contributors) {
    // Asked just before each call, so a contributor that an earlier one has disabled is skipped.
    if (RenderRoles::Drawn(b)) c->ContributeToFrame(f);
  }
  return f;
}

}  // namespace sf
