#pragma once
// Follows a frame's mesh instances from one frame to the next (by MeshInstance::id) and tells
// which of them stand still, so a picture of those can be drawn once and kept. No GL here.
//
// An instance is kept once it has shown the same primitive, mesh, world matrix and colour for
// kSettleFrames frames in a row, or from the first frame of a layout (a frame in which none of
// the previous frame's instances is left: a scene was loaded). An instance that changes, or
// disappears, while kept is given back as a changed area; one that has changed is never kept
// again (it moves: the player, enemies, doors once opened), and neither is one without an id or
// with the id of another in the same frame. Nothing is assumed from what the scene calls static.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace sf::desktop {

/// An area of the ground seen from above: world X and Z, metres, lo <= hi.
struct GroundArea {
  glm::vec2 lo{0.f}, hi{0.f};
};

class StaticMeshTracker {
public:
  /// Frames an instance (not there at the layout's start) must stand still before it is kept.
  static constexpr int kSettleFrames = 30;

  struct Changes {
    bool newLayout = false;          ///< the kept set starts afresh this frame (first frame, new scene)
    std::vector<GroundArea> areas;   ///< where a kept instance left, moved from or joined since the last frame
  };

  /// Reads this frame's instances. `area` gives the ground an instance covers; it is asked only
  /// for instances that join the kept set (their area is remembered for when they leave).
  const Changes& Update(const std::vector<MeshInstance>& meshes,
                        const std::function<GroundArea(const MeshInstance&)>& area);
  /// The area of meshes[i] (of the last Update) when it is kept, else nullptr.
  const GroundArea* Kept(size_t i) const { return entries_[i].kept ? &entries_[i].area : nullptr; }
  size_t KeptCount() const { return keptCount_; }
  /// Forgets everything: the next Update is the first frame of a layout.
  void Reset();

private:
  struct Entry {
    uint64_t id = 0;
    MeshInstance shown;   ///< as last seen
    int stillFrames = 0;  ///< frames in a row it has been shown unchanged
    bool moved = false;   ///< changed once (or cannot be told apart): never kept
    bool kept = false;
    GroundArea area;      ///< the ground it covered when it joined the kept set
  };
  /// Lines entries_ up with `meshes` when ids or order differ; returns true for a new layout.
  bool Realign(const std::vector<MeshInstance>& meshes, std::vector<bool>& fresh);
  void Leave(Entry& e);

  std::vector<Entry> entries_;  ///< in the order of the last frame's instances
  std::unordered_map<uint64_t, size_t> index_;  ///< id -> position in entries_
  Changes changes_;
  size_t keptCount_ = 0;
  bool started_ = false;
};

}  // namespace sf::desktop
