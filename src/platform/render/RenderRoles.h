#pragma once
// The behaviours of a world that a drawn frame is made from: its cameras, lights, mesh renderers
// and frame contributors, each list in creation order, active or not. A city has thousands of
// behaviours, and finding these among them is a walk over every one; the lists are kept until a
// behaviour joins or leaves the world (World::behavioursStamp()).
#include <cstdint>
#include <utility>
#include <vector>

namespace sf {

class Behaviour;
class Camera;
class FrameContributor;
class Light;
class MeshRenderer;
class World;

class RenderRoles {
public:
  /// The lists for `world` as it is now. Valid until the next call on this thread.
  static const RenderRoles& Of(const World& world);
  /// Whether a behaviour of these lists takes part in this frame: enabled, on an active object,
  /// not on its way out.
  static bool Drawn(const Behaviour* b);

  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<MeshRenderer*> meshes;
  /// Each contributor with the behaviour it is.
  std::vector<std::pair<Behaviour*, const FrameContributor*>> contributors;

private:
  const World* world_ = nullptr;
  uint64_t stamp_ = 0;  ///< the world's behavioursStamp() when the lists were made
};

}  // namespace sf
