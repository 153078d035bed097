#include "platform/render/RenderFrameBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContributor.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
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
  if (camera) f.camera = camera->ToRenderCamera();

  bool lit = false;
  for (const Light* l : world.FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    f.light = l->ToDirectionalLight();
    lit = true;
    break;
  }
  if (!lit) f.light.intensity = 0.f;

  for (const MeshRenderer* m : world.FindObjectsOfType<MeshRenderer>()) {
    if (m->isActiveAndEnabled()) f.meshes.push_back(m->ToInstance());
  }
  for (Behaviour* b : world.FindObjectsOfType<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    if (const auto* c = dynamic_cast<const FrameContributor*>(b)) c->ContributeToFrame(f);
  }
  return f;
}

}  // namespace sf
