/*
 * Assembles UI controls from objects and components: a builder creates an object under the given
 * parent, places it by a design-pixel rectangle, adds what draws it and, for a control, the
 * behaviour that reacts to the pointer. The composite builders start from CreatePanel and hang
 * further panels, texts or a content object below it. The background and the control therefore
 * share one object, and the returned pointer leads to the rest of the tree. Sliders and toggles
 * are wired to their parts before their starting value is set.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace sf {
namespace {

// Objects made here, other than the canvas root, come from this function and so carry a
// RectTransform; that is why the builders use GetComponent<RectTransform>() on a new child without
// a null check.
GameObject* Element(World& world, GameObject* parent, const std::string& name, const DesignRect& rect) {
  GameObject* o = world.Create(name, parent);
  o->setLayer(5);  // "UI"
  o->AddComponent<RectTransform>()->SetRect(rect.x, rect.y, rect.width, rect.height);
  return o;
}

// A null parent, or one without a world, falls back to the current world, which must exist then
// because the result is dereferenced.
World& WorldOf(GameObject* parent) {
  World* w = parent && parent->world() ? parent->world() : World::Current();
  return *w;
}

}  // namespace

GameObject* UiFactory::CreateCanvas(World& world, const std::string& name, int sortingOrder) {
  GameObject* o = world.Create(name);
  o->setLayer(5);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return o;
}

Image* UiFactory::CreatePanel(GameObject* parent, const std::string& name, const DesignRect& rect, const Vec4& color) {
  Image* img = Element(WorldOf(parent), parent, name, rect)->AddComponent<Image>();
  img->color = color;
  return img;
}

Image* UiFactory::CreateImage(GameObject* parent, const std::string& name, const DesignRect& rect,
                              const std::string& texture) {
  Image* img = CreatePanel(parent, name, rect, Vec4(1.f));
  img->texture = texture;
  return img;
}

Text* UiFactory::CreateText(GameObject* parent, const std::string& name, const DesignRect& rect,
                            const std::string& text, float fontSize, const Vec4& color, TextAlign alignment) {
  Text* t = Element(WorldOf(parent), parent, name, rect)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

Button* UiFactory::CreateButton(GameObject* parent, const std::string& name, const DesignRect& rect,
                                const std::string& label, const Vec4& color) {
  Image* bg = CreatePanel(parent, name, rect, color);
  bg->cornerRadius = 8.f;
  // The button shares the background's object, so a hit on the label child still finds it:
  // UiSystem::FindHandler climbs from the hit object to its parents.
  Button* b = bg->gameObject()->AddComponent<Button>();
  b->targetGraphic = bg;
  // The font is half the button's height, capped at 30: a 40-pixel button gets 20, an 80-pixel one
  // gets 30 instead of 40.
  Text* t = CreateText(bg->gameObject(), "Text", {0.f, 0.f, rect.width, rect.height}, label,
                       std::min(rect.height * 0.5f, 30.f));
  t->gameObject()->GetComponent<RectTransform>()->Stretch();
  return b;
}

Slider* UiFactory::CreateSlider(GameObject* parent, const std::string& name, const DesignRect& rect, float minValue,
                                float maxValue, float value) {
  Image* bar = CreatePanel(parent, name, rect, Vec4(0.16f, 0.18f, 0.22f, 1.f));
  bar->cornerRadius = rect.height * 0.5f;
  Image* fill = CreatePanel(bar->gameObject(), "Fill", {0.f, 0.f, rect.width, rect.height}, Vec4(0.25f, 0.7f, 1.f, 1.f));
  fill->gameObject()->GetComponent<RectTransform>()->Stretch();
  // With the fill taking no hits, a press on it lands on the bar, whose object carries the Slider.
  fill->raycastTarget = false;
  // The knob stands out above and below the bar: a bar 20 high gets a 32-pixel handle, and a
  // corner radius of 16 makes it round.
  const float knob = rect.height * 1.6f;
  Image* handle = CreatePanel(bar->gameObject(), "Handle", {0.f, 0.f, knob, knob}, Vec4(0.95f, 0.96f, 1.f, 1.f));
  handle->cornerRadius = knob * 0.5f;
  handle->gameObject()->GetComponent<RectTransform>()->Anchor({0.f, 0.5f}, 0.f, 0.f, knob, knob);
  Slider* s = bar->gameObject()->AddComponent<Slider>();
  s->targetGraphic = handle;
  s->fill = fill;
  s->handle = handle->gameObject()->GetComponent<RectTransform>();
  s->minValue = minValue;
  s->maxValue = maxValue;
  // Set last, once the range and both parts are assigned.
  s->SetValueWithoutNotify(value);
  return s;
}

Toggle* UiFactory::CreateToggle(GameObject* parent, const std::string& name, const DesignRect& rect,
                                const std::string& label, bool isOn) {
  // The whole row takes the click; the box sits on its left.
  Image* row = CreatePanel(parent, name, rect, Vec4(0.f));
  const float box = rect.height;
  Image* bg = CreatePanel(row->gameObject(), "Background", {0.f, 0.f, box, box}, Vec4(0.92f, 0.93f, 0.95f, 1.f));
  bg->cornerRadius = 6.f;
  bg->raycastTarget = false;
  // Insets of 0.22 on both sides and a size of 0.56 add up to 1, which centres the mark: a
  // 50-pixel box gets a 28-pixel mark with 11 pixels around it.
  Image* check = CreatePanel(bg->gameObject(), "Checkmark", {box * 0.22f, box * 0.22f, box * 0.56f, box * 0.56f},
                             Vec4(0.15f, 0.55f, 0.25f, 1.f));
  check->cornerRadius = 3.f;
  check->raycastTarget = false;
  // The label takes what the box and a 12-pixel gap leave: in a 200 by 40 row it starts at 52 and
  // is 148 wide. The row must be wider than its height plus 12 for it to have any width.
  Text* t = CreateText(row->gameObject(), "Label", {box + 12.f, 0.f, rect.width - box - 12.f, box}, label,
                       std::min(box * 0.7f, 28.f), Vec4(1.f), TextAlign::MiddleLeft);
  (void)t;
  Toggle* tg = row->gameObject()->AddComponent<Toggle>();
  tg->targetGraphic = bg;
  tg->graphic = check;
  tg->SetIsOnWithoutNotify(isOn);
  return tg;
}

ScrollView* UiFactory::CreateScrollView(GameObject* parent, const std::string& name, const DesignRect& rect,
                                        float contentHeight, const Vec4& color) {
  Image* view = CreatePanel(parent, name, rect, color);
  GameObject* content = Element(WorldOf(parent), view->gameObject(), "Content", {0.f, 0.f, rect.width, contentHeight});
  RectTransform* crt = content->GetComponent<RectTransform>();
  // Both anchors lie on the top edge, one at each side, so a sizeDelta.x of 0 means the full width
  // of the view while sizeDelta.y is the height itself. A 300-wide view with a contentHeight of
  // 900 gets content of 300 by 900.
  crt->anchorMin = {0.f, 0.f};
  crt->anchorMax = {1.f, 0.f};
  crt->sizeDelta = {0.f, contentHeight};
  ScrollView* sv = view->gameObject()->AddComponent<ScrollView>();
  sv->content = crt;
  return sv;
}

}  // namespace sf
