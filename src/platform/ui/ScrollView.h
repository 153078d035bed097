#pragma once
// A window onto content larger than itself: its rectangle clips its children, and dragging or the
// mouse wheel moves the content, never past its ends.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace sf {

class ScrollView : public BehaviourOf<ScrollView>, public PointerHandler {
public:
  Ref<RectTransform> content;   ///< the moving child holding the items
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40.f;  ///< design pixels per wheel notch

  /// Moves the content by (dx, dy) design pixels (content follows the pointer), within its ends.
  void ScrollBy(Vec2 delta);
  /// 1 at the top, 0 at the bottom (1 when everything fits).
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float t);

  bool TakesDrag() const override { return true; }
  void OnDrag(const PointerEvent& e) override { ScrollBy(e.delta); }
  bool OnScroll(float notches) override;

private:
  /// How far the content may move up/left (design pixels, >= 0) and where it is now.
  void Extent(Vec2& range, Vec2& offset) const;
};

}  // namespace sf
