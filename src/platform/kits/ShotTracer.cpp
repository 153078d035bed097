/*
 * Draws a shot as a glowing particle at its head and a streak behind it, both worked out anew from
 * its transform for each frame.
 */
#include "platform/kits/ShotTracer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sf {

void ShotTracer::Awake() { origin_ = transform()->position(); }

void ShotTracer::ContributeToFrame(RenderFrame& frame) const {
  const Vec3 head = transform()->position();
  if (width <= 0.f || colour.w <= 0.f) return;
  if (headGlow > 0.f) {
    Particle spark;
    spark.position = head;
    spark.size = width * headGlow;
    spark.colour = colour;
    frame.particles.push_back(spark);
  }
  const float flown = glm::distance(head, origin_);
  // Cut to the straight distance from the origin: 2 units out, a length of 6 gives a 2-unit
  // streak.
  const float tail = std::min(length, flown);
  if (tail <= 1e-3f) return;
  Streak s;
  s.head = head;
  s.tail = head - transform()->forward() * tail;
  s.width = width;
  s.colour = colour;
  frame.streaks.push_back(s);
}

}  // namespace sf
