/*
 * Copies colour and intensity separately, not multiplied, and takes the direction from the
 * Transform.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"

namespace sf {

DirectionalLight Light::ToDirectionalLight() const {
  DirectionalLight l;
  l.direction = transform()->forward();
  l.colour = color;
  l.intensity = intensity;
  return l;
}

}  // namespace sf
