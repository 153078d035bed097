#include "app/desktop/DesktopInputSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/input/InputBindings.h"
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

// A controller input of the binding table: a button by name, or a trigger pulled past half way.
bool ControllerHeld(const desktop::InputSnapshot& s, const std::string& control) {
  if (control == "left trigger") return s.leftTrigger > 0.5f;
  if (control == "right trigger") return s.rightTrigger > 0.5f;
  return s.controllerButtons.Held(control);
}

// The keys and buttons of the binding table that a held key, mouse button or controller input
// drives (the axes, mouse motion and the sticks are read by Poll itself). A mouse press that
// lands on the UI (`overUi`) belongs to the UI, not to the weapons.
void AddBoundKeysAndButtons(const desktop::InputSnapshot& s, bool overUi, InputFrame& frame) {
  for (const InputBinding& b : InputBindings::Desktop()) {
    if (b.kind == InputBinding::Kind::Axis) continue;
    bool held = false;
    if (s.controllerConnected)
      for (const std::string& c : b.controller) held = held || ControllerHeld(s, c);
    if (b.kind == InputBinding::Kind::Button) held = held || (Held(s, b.mouseButton) && !overUi);
    for (const std::string& k : b.keys) held = held || s.keys.Held(k);
    if (!held) continue;
    if (b.kind == InputBinding::Kind::Button) frame.buttons.insert(b.action);
    else if (auto key = KeyFromName(b.action)) frame.keys.insert(*key);
  }
}

// An axis from its keys: each pair is the key for -1, then the key for +1.
float KeyAxis(const desktop::InputSnapshot& s, const std::string& axis) {
  const InputBinding* b = InputBindings::Find(axis);
  float v = 0.f;
  if (!b) return v;
  for (size_t i = 0; i + 1 < b->keys.size(); i += 2)
    v += (s.keys.Held(b->keys[i + 1]) ? 1.f : 0.f) - (s.keys.Held(b->keys[i]) ? 1.f : 0.f);
  return v;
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
  offered_.clear();
  if (InputBindings::CapturingKey()) {
    // The controls page waits for a key: it goes to the page, and the game hears nothing of the
    // keyboard meanwhile (the key would otherwise also do its old job).
    for (const std::string& name : s.keys.down) {
      InputBindings::OfferKey(name);
      offered_ = name;
      swallowed_.insert(name);
      break;
    }
    return;
  }
  for (auto it = swallowed_.begin(); it != swallowed_.end();)
    it = s.keys.Held(*it) ? std::next(it) : swallowed_.erase(it);
  if (swallowed_.empty()) return PollFrom(s, frame);
  desktop::InputSnapshot rest = s;
  for (const std::string& name : swallowed_) {
    rest.keys.held.erase(name);
    rest.keys.down.erase(name);
  }
  PollFrom(rest, frame);
}

void DesktopInputSource::PollFrom(const desktop::InputSnapshot& s, InputFrame& frame) {
  // Keys pass through as pressed, except the game's bound keys: those come from the table only,
  // so a rebound "e" no longer answers to E.
  for (const std::string& name : s.keys.held)
    if (auto k = KeyFromName(name)) {
      const InputBinding* b = InputBindings::Find(std::string(KeyName(*k)));
      if (!b || b->kind != InputBinding::Kind::Key) frame.keys.insert(*k);
    }

  float h = std::clamp(KeyAxis(s, "Horizontal"), -1.f, 1.f);
  float v = std::clamp(KeyAxis(s, "Vertical"), -1.f, 1.f);
  if (s.controllerConnected) {
    h = Pick(h, s.leftStick.x);
    v = Pick(v, s.leftStick.y);
  }
  frame.axes["Horizontal"] = h;
  frame.axes["Vertical"] = v;

  const LookOptions& look = InputBindings::Look();
  const bool looking = s.pointerCaptured || Held(s, InputBindings::kLookButton);
  const float scale = kMouseScale * look.mouseSensitivity;
  float mx = looking ? s.mouseDelta.x * scale : 0.f;
  float my = looking ? -s.mouseDelta.y * scale : 0.f;
  if (s.controllerConnected) {
    mx = Pick(mx, s.rightStick.x * kStickLook);
    my = Pick(my, s.rightStick.y * kStickLook);
  }
  if (look.invertY) my = -my;
  frame.axes["Mouse X"] = mx;
  frame.axes["Mouse Y"] = my;
  frame.axes["Mouse ScrollWheel"] = s.wheel * 0.1f;

  // A press that lands on a button belongs to the UI, not to the weapons.
  const bool overUi = AdOverlay::IsShowing() || UiSystem::Of(world_).HitTest(s.mouseDesign) != nullptr;
  AddBoundKeysAndButtons(s, overUi, frame);
}

}  // namespace sf::app
