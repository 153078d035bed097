#pragma once
// The game's one random generator. Seeded once per run (--seed), so a run with the same seed and
// the same input is the same run. Main thread only.
#include <cstdint>

#include "platform/core/Math.h"

namespace sf {

class Random {
public:
  /// Restarts the sequence from `seed`.
  static void InitState(uint64_t seed);
  static uint64_t seed();
  /// Uniform in [min, max], both ends included; arguments in either order.
  static float Range(float min, float max);
  /// Uniform in [min, max): the upper end is excluded; returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [0, 1].
  static float value();
  /// A point inside the unit sphere / on its surface / inside the unit circle.
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static Vec2 insideUnitCircle();
  /// A uniformly distributed rotation.
  static Quat rotation();

private:
  static uint64_t Next();
};

}  // namespace sf
