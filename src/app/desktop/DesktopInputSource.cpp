#include "app/desktop/DesktopInputSource.h"

#include <algorithm>
#include <cmath>

#include "platform/input/DesktopBindings.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {
namespace {

float Pick(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// A stick or trigger moved this far counts as the player picking up the controller.
constexpr float kControllerActive = 0.3f;

bool Held(const desktop::InputSnapshot& s, MouseButton b) {
  return b != MouseButton::None && s.mouseHeld[static_cast<size_t>(b)];
}

}  // namespace

InputDevice DesktopInputSource::DeviceUsed(const desktop::InputSnapshot& s) {
  if (!s.touches.empty()) return InputDevice::Touch;
  const bool mouse = std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool d) { return d; }) ||
                     s.mouseDelta != glm::vec2(0.f) || s.wheel != 0.f;
  if (!s.keys.down.empty() || mouse) return InputDevice::KeyboardMouse;
  if (s.controllerConnected &&
      (!s.controllerButtons.down.empty() || glm::length(s.leftStick) > kControllerActive ||
       glm::length(s.rightStick) > kControllerActive || s.leftTrigger > kControllerActive ||
       s.rightTrigger > kControllerActive))
    return InputDevice::Gamepad;
  return InputDevice::None;
}

void DesktopInputSource::Poll(InputFrame& frame) {
  const desktop::InputSnapshot& s = snapshot_;
  frame.device = DeviceUsed(s);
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

  const bool looking = s.pointerCaptured || Held(s, DesktopBindings::kLookButton);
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
  for (const ButtonBinding& b : DesktopBindings::Buttons()) {
    bool held = Held(s, b.mouse) && !overUi;
    for (const char* k : b.keys) held = held || s.keys.Held(k);
    if (s.controllerConnected)
      held = held || (b.trigger == Trigger::Left && s.leftTrigger > 0.5f) || (b.trigger == Trigger::Right && s.rightTrigger > 0.5f);
    if (held) frame.buttons.insert(b.button);
  }

  if (s.controllerConnected)
    for (const ControllerKeyBinding& c : DesktopBindings::ControllerKeys())
      if (s.controllerButtons.Held(c.controllerButton)) frame.keys.insert(c.key);
}

}  // namespace sf::app
