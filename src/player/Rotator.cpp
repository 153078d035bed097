/*
 * Reads only the yaw back from the transform and rebuilds the rotation from it, so a yaw set
 * elsewhere carries on.
 */
#include "player/Rotator.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace sf;

void Rotator::Update() {
  time += Time::deltaTime();
  const float v = curve.Evaluate(time);
  Transform* t = transform();
  const float yaw = t->eulerAngles().y;  // [0, 360)
  t->setRotation(math::Euler(0.f, yaw + v * speed, 0.f));
}
