/*
 * Computes a rectangle on demand by walking up to the nearest RectTransform ancestor and laying
 * out from there down. Nothing is cached, so a changed field or scale shows in the next Rect call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sf {

RectTransform* RectTransform::ParentRect() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    if (RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

DesignRect RectTransform::Rect() const {
  const RectTransform* parent = ParentRect();
  return RectIn(parent ? parent->Rect() : DesignRect::Frame());
}

// For example, Anchor({0.5f, 1.f}, 0, -40, 300, 60) in the frame puts the pivot at (640, 680) and
// the top-left corner at (490, 620).
DesignRect RectTransform::RectIn(const DesignRect& p) const {
  const Vec2 parentSize(p.width, p.height);
  const Vec2 anchorLo = Vec2(p.x, p.y) + anchorMin * parentSize;
  const Vec2 span = (anchorMax - anchorMin) * parentSize;
  Vec2 size = span + sizeDelta;
  const Vec2 pivotAt = anchorLo + span * pivot + anchoredPosition;
  const Vec3 s = transform()->localScale();
  // Children see this scale through the resulting rectangle alone; their own pixel offsets and
  // sizeDelta are not scaled by it.
  size *= Vec2(s.x, s.y);
  const Vec2 topLeft = pivotAt - size * pivot;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::SetRect(float x, float y, float width, float height) {
  anchorMin = anchorMax = pivot = Vec2(0.f);
  anchoredPosition = {x, y};
  sizeDelta = {width, height};
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = Vec2(0.f);
  anchorMax = Vec2(1.f);
  pivot = Vec2(0.f);
  anchoredPosition = {left, top};
  // Negative because the anchors already span the parent: margins of 10 left and 30 right in 1280
  // give a width of 1240.
  sizeDelta = {-(left + right), -(top + bottom)};
}

void RectTransform::Anchor(Vec2 point, float x, float y, float width, float height) {
  anchorMin = anchorMax = pivot = point;
  anchoredPosition = {x, y};
  sizeDelta = {width, height};
}

}  // namespace sf
