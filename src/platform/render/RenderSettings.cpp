/*
 * Finds the current world's look settings and restores their defaults when a scene unloads.
 */
#include "platform/render/RenderSettings.h"

namespace sf {

RenderSettings* RenderSettings::Current() {
  World* w = World::Current();
  return w ? &Of(*w) : nullptr;
}

void RenderSettings::OnSceneUnloading() {
  ambientLight = Vec3(0.38f, 0.40f, 0.46f);
  fog = Fog{};
  ground = Ground{};
}

}  // namespace sf
