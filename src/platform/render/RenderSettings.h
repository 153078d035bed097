#pragma once
// Look of a scene that belongs to no object: ambient light, fog and the ground grid. One per
// world; a scene load puts back the defaults before the new scene's builder runs.
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class RenderSettings : public WorldModule {
public:
  explicit RenderSettings(World&) {}

  Vec3 ambientLight{0.38f, 0.40f, 0.46f};  ///< light from every side
  Fog fog;
  Ground ground;

  /// The settings of `world` (made with defaults on first use).
  static RenderSettings& Of(World& world) { return *world.GetOrCreateModule<RenderSettings>(); }
  /// The settings of the current world; nullptr when there is no world.
  static RenderSettings* Current();

  void OnSceneUnloading() override;
};

}  // namespace sf
