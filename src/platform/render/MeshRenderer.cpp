#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"

namespace sf {

MeshInstance MeshRenderer::ToInstance() const {
  MeshInstance m;
  m.primitive = primitive;
  m.meshId = meshId;
  m.world = transform()->localToWorldMatrix();
  m.colour = color;
  m.castsShadow = castShadows;
  m.id = instanceId();
  return m;
}

}  // namespace sf
