#include "app/DesktopInputSource.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputBindings.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {
namespace {

float Pick(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// A controller input of the binding table: a button by name, or a trigger pulled past half way.
bool ControllerHeld(const desktop::InputSnapshot& s, const std::string& control) {
  if (control == "left trigger") return s.leftTrigger > 0.5f;
  if (control == "right trigger") return s.rightTrigger > 0.5f;
  return s.controllerButtons.Held(control);
}

// The keys and buttons of the binding table that a held key or controller input drives (the
// axes, the mouse and the sticks are read by Poll itself).
void AddBoundKeysAndButtons(const desktop::InputSnapshot& s, InputFrame& frame) {
  for (const InputBinding& b : InputBindings::Desktop()) {
    if (b.kind == InputBinding::Kind::Axis) continue;
    bool held = false;
    if (s.controllerConnected)
      for (const std::string& c : b.controller) held = held || ControllerHeld(s, c);
    if (b.kind == InputBinding::Kind::Button)
      for (const std::string& k : b.keys) held = held || s.keys.Held(k);
    if (!held) continue;
    if (b.kind == InputBinding::Kind::Button) frame.buttons.insert(b.action);
    else if (auto key = KeyFromName(b.action)) frame.keys.insert(*key);
  }
}

}  // namespace

void DesktopInputSource::Poll(InputFrame& frame) {
  const desktop::InputSnapshot& s = snapshot_;
  for (const std::string& name : s.keys.held)
    if (auto k = KeyFromName(name)) frame.keys.insert(*k);

  auto key = [&](const char* n) { return s.keys.Held(n) ? 1.f : 0.f; };
  float h = key("d") + key("right") - key("a") - key("left");
  float v = key("w") + key("up") - key("s") - key("down");
  h = std::clamp(h, -1.f, 1.f);
  v = std::clamp(v, -1.f, 1.f);
  if (s.controllerConnected) {
    h = Pick(h, s.leftStick.x);
    v = Pick(v, s.leftStick.y);
  }
  frame.axes["Horizontal"] = h;
  frame.axes["Vertical"] = v;

  const bool looking = s.pointerCaptured || s.mouseHeld[desktop::InputSnapshot::Right];
  float mx = looking ? s.mouseDelta.x * kMouseScale : 0.f;
  float my = looking ? -s.mouseDelta.y * kMouseScale : 0.f;
  if (s.controllerConnected) {
    mx = Pick(mx, s.rightStick.x * kStickLook);
    my = Pick(my, s.rightStick.y * kStickLook);
  }
  frame.axes["Mouse X"] = mx;
  frame.axes["Mouse Y"] = my;
  frame.axes["Mouse ScrollWheel"] = s.wheel * 0.1f;

  // A press that lands on a button belongs to the UI, not to the weapons.
  const bool overUi = AdOverlay::IsShowing() || UiSystem::Of(world_).HitTest(s.mouseDesign) != nullptr;
  if (s.mouseHeld[desktop::InputSnapshot::Left] && !overUi) frame.buttons.insert("Fire1");
  if (s.mouseHeld[desktop::InputSnapshot::Right]) frame.buttons.insert("Fire2");

  AddBoundKeysAndButtons(s, frame);
}

}  // namespace sf::app
