/*
 * Turns a pointer position into a fraction of the slider's width, then into a value that Clean
 * makes valid. setValue stores it, updates the fill and handle, and then notifies, so listeners
 * already see the new state.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace sf {

void Slider::Awake() {
  Selectable::Awake();
  // The limits may have been set after the value, so it is cleaned again without notifying.
  value_ = Clean(value_);
  ShowValue();
}

float Slider::Clean(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp unchanged, so non-finite input becomes the lower limit
  // first.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  const float clean = Clean(v);
  // Compared after cleaning: with wholeNumbers, a drag from 3.2 to 3.4 stays at 3 and calls
  // nobody.
  if (clean == value_) return;
  value_ = clean;
  ShowValue();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  ShowValue();
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
  // 0.25.
  return std::abs(range) < 1e-9f ? 0.f : std::clamp((value_ - minValue) / range, 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::SetFromPointer(const Vec2& design) {
  const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const DesignRect r = rt->Rect();
  if (r.width <= 0.f) return;
  setNormalizedValue((design.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::ShowValue() {
  const float t = normalizedValue();
  if (Image* f = fill.get()) {
    f->fillAmount = t;
    f->fillMethod = FillMethod::Horizontal;
  }
  // Moving the pivot with the anchors keeps a handle without an x offset inside its parent's
  // rectangle at both ends.
  if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = h->pivot.x = t;
}

}  // namespace sf
