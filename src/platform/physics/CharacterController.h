#pragma once
// An upright capsule that game code walks around with Move: it slides along walls, stands on
// walkable ground, steps onto low ledges, and never tips over. It is a collider too, so it is
// found by queries, fires triggers and blocks rigid bodies.
#include <cstdint>

#include "platform/physics/Collider.h"

namespace sf {

/// Which sides touched something during the last move (bit set).
struct CollisionFlags {
  static constexpr uint32_t None = 0;
  static constexpr uint32_t Sides = 1;
  static constexpr uint32_t Above = 2;
  static constexpr uint32_t Below = 4;
};

class CharacterController : public BehaviourOf<CharacterController, Collider> {
public:
  float radius = 0.5f;       ///< Units, times the larger horizontal scale.
  float height = 2.f;        ///< Tip to tip, units, times the vertical scale.
  float slopeLimit = 45.f;   ///< Steepest walkable slope, degrees.
  float stepOffset = 0.3f;   ///< Highest ledge stepped onto, units.
  float skinWidth = 0.04f;   ///< Gap kept to surfaces, units.

  /// Moves by `motion` units now (no gravity added). Returns CollisionFlags bits.
  uint32_t Move(const Vec3& motion);
  /// Moves at `speed` units/s (its y is ignored) for this frame with gravity while airborne.
  /// Returns whether it stands on the ground afterwards.
  bool SimpleMove(const Vec3& speed);
  bool isGrounded() const;
  uint32_t collisionFlags() const;
  /// Motion of the last move divided by that frame's time, units/s.
  Vec3 velocity() const { return velocity_; }

  ShapeDesc Shape(const Vec3& scale) const override;
  std::array<float, 8> ShapeParams() const override;
  bool IsCharacter() const override { return true; }

private:
  uint32_t Finish(uint32_t flags);
  Vec3 velocity_{0.f};
};

}  // namespace sf
