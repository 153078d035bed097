/*
 * One step scales all three rates: rate 2 in a 0.02 s frame gives 2 x 2 = 4 degrees.
 */
#include "player/coinrotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void coinrotate::Update() {
  const float step = sf::Time::deltaTime() * kRateScale;
  transform()->Rotate(sf::Vec3(Rotationxaxis * step, Rotationyaxis * step, Rotationzaxis * step));
}
