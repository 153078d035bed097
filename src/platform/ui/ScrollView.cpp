/*
 * Scrolls by shifting the content's anchoredPosition. Extent measures the two rectangles afresh,
 * ScrollBy clamps the move to that range, and drag, wheel and normalized position all go through
 * ScrollBy.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace sf {

void ScrollView::Extent(Vec2& range, Vec2& offset) const {
  range = offset = Vec2(0.f);
  const RectTransform* view = gameObject()->GetComponent<RectTransform>();
  const RectTransform* c = content.get();
  // With either rectangle absent both results stay zero, which reads as everything fitting.
  if (!view || !c) return;
  const DesignRect v = view->Rect(), r = c->Rect();
  range = {std::max(r.width - v.width, 0.f), std::max(r.height - v.height, 0.f)};
  offset = {v.x - r.x, v.y - r.y};  // how far the content has moved up/left
}

void ScrollView::ScrollBy(Vec2 delta) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 range, offset;
  Extent(range, offset);
  // Content follows the pointer: dragging up (negative dy) shows what is further down.
  Vec2 target = offset - delta;
  target = glm::clamp(target, Vec2(0.f), range);
  // A locked axis ignores the delta but is still pulled back into range, for instance after the
  // content has shrunk.
  if (!horizontal) target.x = std::clamp(offset.x, 0.f, range.x);
  if (!vertical) target.y = std::clamp(offset.y, 0.f, range.y);
  // Subtracted because offset grows as the content moves up: at offset 100, a delta of -50 gives
  // target 150 and moves the content up by 50.
  c->anchoredPosition -= target - offset;
}

bool ScrollView::OnScroll(float notches) {
  if (!vertical && !horizontal) return false;
  const float d = notches * scrollSensitivity;
  ScrollBy(vertical ? Vec2(0.f, d) : Vec2(d, 0.f));
  return true;
}

float ScrollView::verticalNormalizedPosition() const {
  Vec2 range, offset;
  Extent(range, offset);
  return range.y <= 0.f ? 1.f : 1.f - std::clamp(offset.y / range.y, 0.f, 1.f);
}

void ScrollView::setVerticalNormalizedPosition(float t) {
  Vec2 range, offset;
  Extent(range, offset);
  const float wanted = (1.f - std::clamp(t, 0.f, 1.f)) * range.y;
  // ScrollBy subtracts its delta, so this lands on wanted: with range 600, offset 100 and t 0.25,
  // wanted is 450 and the delta is -350.
  ScrollBy({0.f, offset.y - wanted});
}

}  // namespace sf
