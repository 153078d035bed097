#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class RectTransformTest : public test::WorldTest {};

void ExpectRect(const DesignRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(RectTransformTest, LaysOutAgainstTheNearestParentRect) {
  GameObject* panel = world->Create("Panel");
  RectTransform* p = panel->AddComponent<RectTransform>();
  p->SetRect(100.f, 50.f, 400.f, 300.f);
  ExpectRect(p->Rect(), 100.f, 50.f, 400.f, 300.f);

  // A plain object in between does not break the chain.
  GameObject* group = world->Create("Group", panel);
  RectTransform* c = world->Create("Child", group)->AddComponent<RectTransform>();

  c->Stretch(10.f, 20.f, 30.f, 40.f);
  ExpectRect(c->Rect(), 110.f, 70.f, 360.f, 240.f);
  // Centred 20 px above the bottom edge.
  c->Anchor({0.5f, 1.f}, 0.f, -20.f, 200.f, 60.f);
  ExpectRect(c->Rect(), 200.f, 270.f, 200.f, 60.f);
  // Right half of the parent, full height.
  c->anchorMin = {0.5f, 0.f};
  c->anchorMax = {1.f, 1.f};
  c->pivot = {0.f, 0.f};
  c->anchoredPosition = {0.f, 0.f};
  c->sizeDelta = {0.f, 0.f};
  ExpectRect(c->Rect(), 300.f, 50.f, 200.f, 300.f);

  // Scale works about the pivot.
  c->Anchor({0.5f, 0.5f}, 0.f, 0.f, 100.f, 100.f);
  c->transform()->setLocalScale({2.f, 2.f, 1.f});
  ExpectRect(c->Rect(), 200.f, 100.f, 200.f, 200.f);

  // Moving the parent moves the child.
  p->anchoredPosition = {0.f, 0.f};
  ExpectRect(c->Rect(), 100.f, 50.f, 200.f, 200.f);
  EXPECT_EQ(c->ParentRect(), p);
  EXPECT_EQ(p->ParentRect(), nullptr);
}

}  // namespace
}  // namespace sf
