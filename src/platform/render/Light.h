#pragma once
// The sun: a directional light shining along its object's forward (+Z) direction. The first
// enabled light on an active object lights the world; without one the world has only ambient light.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class Light : public BehaviourOf<Light> {
public:
  Vec3 color{1.f, 0.96f, 0.9f};
  float intensity = 1.f;  ///< multiplies color

  /// The light as the renderer sees it.
  DirectionalLight ToDirectionalLight() const;
};

}  // namespace sf
