/*
 * Picks the camera that draws a world and turns a camera and its transform into the RenderCamera
 * that CameraMath works on. That snapshot is built afresh on each call, so a viewport query
 * follows the transform as it stands.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/CameraMath.h"
#include "platform/render/RenderRoles.h"

namespace sf {

Camera* Camera::Drawing(const World& world) {
  Camera* best = nullptr;
  for (Camera* c : RenderRoles::Of(world).cameras) {
    if (!RenderRoles::Drawn(c)) continue;
    // Strictly greater, so the earlier in the list wins a tie: depths 0, 2, 2 pick the second
    // camera.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Camera* Camera::main() {
  World* w = World::Current();
  if (!w) return nullptr;
  for (GameObject* o : w->FindGameObjectsWithTag("MainCamera")) {
    // A tagged object whose camera is absent or switched off is passed over and the search goes
    // on.
    if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return Drawing(*w);
}

RenderCamera Camera::ToRenderCamera() const {
  RenderCamera c;
  c.position = transform()->position();
  c.rotation = transform()->rotation();
  c.fieldOfView = fieldOfView;
  c.nearClip = nearClipPlane;
  c.farClip = farClipPlane;
  c.rect = rect;
  c.skyColour = backgroundColor;
  c.horizonColour = horizonColor;
  return c;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
  return CameraMath::WorldToViewport(ToRenderCamera(), aspect, world);
}

}  // namespace sf
