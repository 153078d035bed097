#pragma once
// Input as a player gives it, a frame at a time: a key tapped, the flying car climbed by its axes.
#include <functional>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace sf::test {

/// Taps key `k`: down for one frame, up for the next; `run(n)` steps n frames.
inline void Tap(KeyCode k, const std::function<void(int)>& run) {
  Input::SetKey(k, true);
  run(1);
  Input::SetKey(k, false);
  run(1);
}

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
