#include "app/desktop/DesktopInputSource.h"

#include <algorithm>
#include <cmath>

#include "platform/services/AdOverlay.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {
namespace {

float Pick(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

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
  if ((s.mouseHeld[desktop::InputSnapshot::Left] && !overUi) || s.keys.Held("left ctrl") ||
      (s.controllerConnected && s.rightTrigger > 0.5f))
    frame.buttons.insert("Fire1");
  if (s.mouseHeld[desktop::InputSnapshot::Right] || s.keys.Held("left alt") ||
      (s.controllerConnected && s.leftTrigger > 0.5f))
    frame.buttons.insert("Fire2");

  if (s.controllerConnected) {
    const auto& b = s.controllerButtons;
    if (b.Held("a")) frame.keys.insert(KeyCode::E);
    if (b.Held("y")) frame.keys.insert(KeyCode::T);
    if (b.Held("x")) frame.keys.insert(KeyCode::C);
    if (b.Held("b")) frame.keys.insert(KeyCode::Alpha1);
    if (b.Held("start")) frame.keys.insert(KeyCode::Escape);
  }
}

}  // namespace sf::app
