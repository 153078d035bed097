#include "platform/input/TouchZone.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace sf {

void TouchZone::SetGraphicVisible(bool visible) {
  visible_ = visible;
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) g->setEnabled(visible);
  if (!visible) Hold(false);
}

void TouchZone::SetKeyEmulation(bool on) {
  if (emulateKey == on) return;
  emulateKey = on;
  if (!on && keyHeld_) {
    Input::SetKey(key, false);
    keyHeld_ = false;
  } else if (on && pressed()) {
    Hold(true);
  }
}

void TouchZone::Hold(bool held) {
  if (!button.empty()) Input::SetButton(button, held);
  const bool wantKey = held && emulateKey && key != KeyCode::None;
  if (wantKey != keyHeld_) {
    Input::SetKey(key, wantKey);
    keyHeld_ = wantKey;
  }
  if (!held) {
    pressed_ = false;
    tapping_ = false;
    SetAxes(0.f, 0.f);
  }
}

void TouchZone::SetAxes(float x, float y) {
  if (!axisX.empty()) Input::SetAxis(axisX, x);
  if (!axisY.empty()) Input::SetAxis(axisY, y);
}

void TouchZone::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  realPress_ = true;
  Hold(true);
}

void TouchZone::OnPointerUp(const PointerEvent&) { Hold(false); }

void TouchZone::OnPointerClick() {
  // A real press was already held down and let go; only a scripted click needs the tap.
  if (pressed_ || realPress_ || !visible_ || !isActiveAndEnabled()) return;
  tapping_ = true;
  tapFrame_ = Time::frameCount();  // the next input poll sees it; let go after that frame
  Hold(true);
}

void TouchZone::OnDrag(const PointerEvent& e) {
  const Vec2 d = e.position - e.pressPosition;
  const float r = std::max(1.f, stickRadius);
  // Design pixels grow downwards; a stick pushed up reads positive.
  SetAxes(std::clamp(d.x / r, -1.f, 1.f), std::clamp(-d.y / r, -1.f, 1.f));
}

void TouchZone::OnEndDrag(const PointerEvent&) { Hold(false); }

void TouchZone::Update() {
  if (tapping_ && Time::frameCount() > tapFrame_) Hold(false);
  if (!pressed_) realPress_ = false;
}

void TouchZone::OnDisable() { Hold(false); }

}  // namespace sf
