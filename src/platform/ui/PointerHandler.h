#pragma once
// Implemented by UI behaviours that react to the pointer (mouse or a finger). The UI system finds
// the top-most element under the pointer that takes clicks, then the nearest handler on it or its
// parents. Positions are in design-frame pixels.
#include "platform/core/Math.h"

namespace sf {

struct PointerEvent {
  Vec2 position{0.f};       ///< where the pointer is now
  Vec2 delta{0.f};          ///< motion since the last event, design pixels
  Vec2 pressPosition{0.f};  ///< where it went down
};

class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  /// True when a press on this element belongs to it (buttons, toggles, sliders).
  virtual bool TakesPress() const { return false; }
  /// True when dragging over this element moves it (sliders, scroll views).
  virtual bool TakesDrag() const { return false; }
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  /// The press ended (released, or turned into a drag of something else).
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Pressed and released over the same element without dragging.
  virtual void OnPointerClick() {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  /// Mouse wheel notches (+ away from the user). True when taken; otherwise it goes to parents.
  virtual bool OnScroll(float) { return false; }
};

}  // namespace sf
