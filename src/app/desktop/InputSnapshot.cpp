/*
 * Edges gather between two BeginFrame calls, so it must run before a frame's events are folded in,
 * or it would wipe them.
 */
#include "app/desktop/InputSnapshot.h"

#include <algorithm>

namespace sf::desktop {

void ControlStates::Press(const std::string& name) {
  // Key repeat sends more presses while held; only the first counts as going down.
  if (held.insert(name).second) down.insert(name);
}

void ControlStates::Release(const std::string& name) {
  // A name that is not held, such as one dropped on focus loss, gives no second up edge.
  if (held.erase(name) > 0) up.insert(name);
}

void ControlStates::ClearEdges() {
  down.clear();
  up.clear();
}

PointerInput InputSnapshot::ToPointer() const {
  PointerInput p;
  if (!touches.empty()) {
    // New fingers are appended, so the front is the one listed longest.
    const TouchPoint& t = touches.front();
    p.position = t.design;
    p.down = t.began;
    p.held = !t.ended;
    p.up = t.ended;
    return p;
  }
  p.position = mouseDesign;
  p.down = mouseDown[Left];
  p.held = mouseHeld[Left];
  p.up = mouseUp[Left];
  p.wheel = wheel;
  return p;
}

void InputSnapshot::BeginFrame() {
  keys.ClearEdges();
  controllerButtons.ClearEdges();
  mouseDown.fill(false);
  mouseUp.fill(false);
  mouseDelta = glm::vec2(0.f);
  wheel = 0.f;
  // Lifted fingers go only now, after one frame with `ended` set.
  touches.erase(std::remove_if(touches.begin(), touches.end(), [](const TouchPoint& t) { return t.ended; }),
                touches.end());
  for (TouchPoint& t : touches) t.began = false;
  quitRequested = false;
  focusChanged = false;
  resized = false;
}

}  // namespace sf::desktop
