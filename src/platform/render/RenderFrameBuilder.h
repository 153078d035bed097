#pragma once
// Turns a world into the frame the front end draws: the drawing camera, the sun, the scene's
// render settings, every enabled MeshRenderer on an active object, and what FrameContributors add.
#include "platform/render/RenderFrame.h"

namespace sf {

class World;

class RenderFrameBuilder {
public:
  /// The frame for `world` now. With no enabled camera, drawWorld is false.
  static RenderFrame Build(World& world);
};

}  // namespace sf
