/*
 * Both positions are read once before the move, so one step works from a fixed gap: 10 units apart
 * becomes 9, then 8.1.
 */
#include "player/SmoothFollow222.h"

#include <glm/gtx/norm.hpp>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

using namespace sf;

void SmoothFollow222::Update() {
  if (!target) return;
  Transform* self = transform();
  const Vec3 here = self->position();
  const Vec3 there = target->position();
  if (glm::length2(there - here) < kSameSpotSqr) return;
  self->setPosition(math::Lerp(here, there, kFollowFactor));
  // A full-factor lerp is the target's rotation itself.
  self->setRotation(target->rotation());
}
