#pragma once
// Flying the flying car by its axes as a player does: nose up, climb to a height, level off.
#include <functional>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace sf::test {

/// Climbs `flyer` to `altitude` (world y) and levels it off; `run(n)` steps n frames.
inline void ClimbTo(Transform* flyer, float altitude, const std::function<void(int)>& run) {
  Input::SetAxis("Mouse Y", 1.f);
  run(30);
  Input::SetAxis("Mouse Y", 0.f);
  for (int f = 0; f < 60 * 20 && flyer->position().y < altitude; ++f) run(1);
  Input::SetAxis("Mouse Y", -1.f);
  run(30);
  Input::SetAxis("Mouse Y", 0.f);
}

}  // namespace sf::test
