#pragma once
// What a pilot makes out of the city from the air: whether a line between two points is open,
// how high the roofs stand under a stretch of the way, and from which point of the sky an enemy
// can be seen and shot. Every answer comes from looking (lines of sight down the scene's
// colliders); nothing in the scene is read or changed otherwise.
#include <cstdint>

#include "platform/core/Math.h"

namespace sf {
class GameObject;
}

namespace sf::app {

class SkyView {
public:
  /// Lines of sight skip the colliders on `ownLayer` (the player's own forms).
  explicit SkyView(int ownLayer);

  /// Whether the straight line from `from` to `to` meets nothing but `target` (and its parts)
  /// or another enemy; `target` may be none.
  bool Open(const Vec3& from, const Vec3& to, const GameObject* target = nullptr) const;
  /// Whether a flying car of half width `halfWidth` units passes from `from` to `to`: the middle
  /// line and the lines along its sides and above and below it are all open.
  bool Passable(const Vec3& from, const Vec3& to, float halfWidth) const;
  /// World height of the highest roof, mast or ground under the stretch from `from` to `to` (its
  /// ground track), looked at every `step` units and `halfWidth` either side.
  float Ceiling(const Vec3& from, const Vec3& to, float halfWidth, float step = 6.f) const;
  /// Height of whatever stands at (x, z), seen from the sky; 0 over open ground.
  float Roof(float x, float z) const;

  /// A point of the sky from which `aim` (on `target`) is in plain sight, pitched no more than
  /// `maxPitch` degrees from level, under open sky (so it can be reached from above), inside
  /// `areaHalfSize` units of the centre on x and z, and farther than `avoidRadius` units from
  /// `avoid`; of those, the one quickest to reach from `from`. False when none of the points tried
  /// will do.
  bool Vantage(const Vec3& from, const Vec3& aim, const GameObject* target, float maxPitch, float areaHalfSize,
               Vec3& out, const Vec3& avoid = Vec3(0.f), float avoidRadius = 0.f) const;

private:
  uint32_t mask_;  // layers a line of sight can meet
};

}  // namespace sf::app
