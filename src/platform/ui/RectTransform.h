#pragma once
// Where a UI element sits: a rectangle in the 1280 x 720 design frame, laid out relative to the
// rectangle of the nearest parent that has a RectTransform (or the whole frame).
//
// All fractions and offsets run from the top-left corner, x right and y down:
//   anchorMin/anchorMax   the part of the parent's rectangle the element hangs on (0..1)
//   pivot                 the element's own reference point (0..1 of its size)
//   anchoredPosition      design pixels from the anchor point to the pivot
//   sizeDelta             design pixels the size exceeds the anchors' span by
// With both anchors at one point, sizeDelta is simply the size. The object's local scale scales
// the rectangle about the pivot (for pop-in animations).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/DesignRect.h"

namespace sf {

class RectTransform : public BehaviourOf<RectTransform> {
public:
  Vec2 anchorMin{0.f, 0.f};
  Vec2 anchorMax{0.f, 0.f};
  Vec2 pivot{0.f, 0.f};
  Vec2 anchoredPosition{0.f, 0.f};  ///< design pixels
  Vec2 sizeDelta{100.f, 100.f};     ///< design pixels

  /// The rectangle in the design frame, following the parents' layout.
  DesignRect Rect() const;
  /// The rectangle inside a given parent rectangle.
  DesignRect RectIn(const DesignRect& parent) const;
  /// The nearest parent RectTransform, or nullptr at the top of the UI.
  RectTransform* ParentRect() const;

  /// Pins to the parent's top-left corner at (x, y) with this size (design pixels).
  void SetRect(float x, float y, float width, float height);
  /// Stretches over the whole parent, leaving these margins (design pixels).
  void Stretch(float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f);
  /// Hangs on one point of the parent (fractions, top-left origin) with the same pivot, offset by
  /// (x, y) and of this size: Anchor({0.5f, 1.f}, 0, -40, 300, 60) is centred 40 px above the bottom.
  void Anchor(Vec2 point, float x, float y, float width, float height);
};

}  // namespace sf
