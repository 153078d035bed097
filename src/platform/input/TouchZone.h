#pragma once
// An on-screen touch control: a UI element that, while a finger (or the mouse) holds it, holds a
// virtual button and/or emulates a key, or, as a stick, sets two virtual axes from the drag.
// Its graphic can be hidden; a hidden zone is neither drawn nor pressed.
//
// Put it on a UI object with an Image (the graphic) and a RectTransform. A click from an input
// script ("FRAME click PATH") taps it: the key and button are held for exactly one frame.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerHandler.h"

namespace sf {

class TouchZone : public BehaviourOf<TouchZone>, public PointerHandler {
public:
  KeyCode key = KeyCode::None;  ///< key emulated while held (when emulateKey is on)
  bool emulateKey = true;       ///< the key emulation switch
  std::string button;           ///< virtual button held while pressed ("Fire1"); empty for none
  std::string axisX;            ///< stick zones: axis set from the horizontal drag ("Horizontal")
  std::string axisY;            ///< stick zones: axis set from the vertical drag ("Vertical")
  float stickRadius = 80.f;     ///< design pixels of drag for a full axis value

  /// Shows or hides the zone's graphics (every Graphic on this object and its children).
  void SetGraphicVisible(bool visible);
  bool graphicVisible() const { return visible_; }
  /// Switches the key emulation on or off; switching it off while held lets the key go.
  void SetKeyEmulation(bool on);
  bool pressed() const { return pressed_ || tapping_; }

  bool TakesPress() const override { return visible_; }
  bool TakesDrag() const override { return visible_ && (!axisX.empty() || !axisY.empty()); }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick() override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

  void Update() override;
  void OnDisable() override;
  static void RegisterMethods(Methods<TouchZone>& m) { m.Add("OnPointerClick", &TouchZone::OnPointerClick); }

private:
  void Hold(bool held);
  void SetAxes(float x, float y);
  bool visible_ = true;
  bool pressed_ = false;
  bool keyHeld_ = false;
  bool realPress_ = false;  // a pointer press whose click must not tap again
  bool tapping_ = false;    // a scripted click: held for one whole frame, then let go
  int64_t tapFrame_ = 0;
};

}  // namespace sf
