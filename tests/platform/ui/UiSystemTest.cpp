/*
 * Checks how UI objects are turned into draw commands and how pointer events reach buttons,
 * toggles, sliders and lists. Tests build elements under a canvas, draw, then compare the command
 * list or send pointer events at design coordinates and look at values and listener counts. The
 * pointer helper draws before each event, so the event meets the current layout. Clicks by object
 * path go through the world instead and need no pointer. Toasts are reached through static calls,
 * so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Toasts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// A call target for buttons that counts on its own instance, so a test can tell which of two
// objects was called.
class Counter : public BehaviourOf<Counter> {
public:
  int clicks = 0;
  void Count() { ++clicks; }
  // The registered string is what AddCall uses to find the method, so both have to be spelled the
  // same.
  static void RegisterMethods(Methods<Counter>& m) { m.Add("Count", &Counter::Count); }
};

class UiSystemTest : public test::WorldTest {
protected:
  void SetUp() override {
    canvas = UiFactory::CreateCanvas(*world, "Canvas");
    Toasts::Clear();
  }
  void TearDown() override { Toasts::Clear(); }
  UiDrawList Draw() {
    UiDrawList list;
    UiSystem::Of(*world).BuildDrawList(list);
    return list;
  }
  // Draws, then one pointer event at a design point.
  void Pointer(Vec2 at, bool down, bool held, bool up, float wheel = 0.f) {
    // Tests hide dialogs and scroll lists between events. Drawing first means the event is handled
    // against the elements as they are now, not as they were in the previous frame.
    Draw();
    UiSystem::Of(*world).ProcessPointer({true, at, down, held, up, wheel});
  }
  // A click takes two events: one with down and held set, then one with only up set. Both are at
  // the same point, so press and release land on the same element.
  void ClickAt(Vec2 at) {
    Pointer(at, true, true, false);
    Pointer(at, false, false, true);
  }
  GameObject* canvas = nullptr;
};

TEST_F(UiSystemTest, DrawsActiveElementsInHierarchyOrder) {
  Image* panel = UiFactory::CreatePanel(canvas, "Panel", {100.f, 100.f, 300.f, 200.f}, {0.f, 0.f, 1.f, 1.f});
  UiFactory::CreateText(panel->gameObject(), "Title", {0.f, 0.f, 300.f, 40.f}, "Hello", 30.f);
  Image* hidden = UiFactory::CreatePanel(panel->gameObject(), "Hidden", {0.f, 0.f, 10.f, 10.f}, Vec4(1.f));
  hidden->gameObject()->SetActive(false);
  Image* off = UiFactory::CreatePanel(panel->gameObject(), "Off", {0.f, 0.f, 10.f, 10.f}, Vec4(1.f));
  off->setEnabled(false);
  const UiDrawList list = Draw();
  // The two commands are the panel and its title. Hidden is inactive as an object, while Off is an
  // active object whose image is disabled; neither may add a command.
  ASSERT_EQ(list.Commands().size(), 2u) << "inactive objects and disabled graphics draw nothing";
  const auto* rect = std::get_if<UiRectCommand>(&list.Commands()[0]);
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->rect.x, 100.f);
  const auto* text = std::get_if<UiTextCommand>(&list.Commands()[1]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hello");
  EXPECT_FLOAT_EQ(text->rect.y, 100.f) << "child laid out inside its parent";
}

// Only the branches that hold UI are walked; which those are follows every change between frames:
// an image added deep inside a branch that held none, one moved to another branch, one removed.
TEST_F(UiSystemTest, UiAddedMovedOrRemovedBetweenFramesIsDrawnWhereItIsNow) {
  GameObject* street = world->Create("Street");
  GameObject* lamp = world->Create("Lamp", world->Create("Post", street));
  // Returns the left edge of each drawn rectangle. Comparing the whole vector also catches an
  // image that is drawn twice, for instance under both its old and its new parent.
  auto xs = [&] {
    std::vector<float> out;
    const UiDrawList list = Draw();
    for (const UiCommand& c : list.Commands())
      if (const auto* r = std::get_if<UiRectCommand>(&c)) out.push_back(r->rect.x);
    return out;
  };
  EXPECT_TRUE(xs().empty());

  Image* sign = UiFactory::CreatePanel(lamp, "Sign", {40.f, 0.f, 10.f, 10.f}, Vec4(1.f));
  EXPECT_EQ(xs(), std::vector<float>{40.f}) << "an image under objects that held no UI";

  GameObject* holder = world->Create("Holder");
  holder->AddComponent<RectTransform>()->SetRect(500.f, 0.f, 100.f, 100.f);
  EXPECT_EQ(xs(), std::vector<float>{40.f});
  // With false the local placement is kept, so the sign stays 40 from its parent's left edge and
  // lands at 500 + 40 = 540.
  sign->transform()->SetParent(holder->transform(), false);
  EXPECT_EQ(xs(), std::vector<float>{540.f}) << "moved under another root: drawn there, once";

  world->Destroy(sign->gameObject());
  world->Step(0.01f);
  EXPECT_TRUE(xs().empty());
}

TEST_F(UiSystemTest, TheTopMostElementTakesTheClick) {
  Button* play = UiFactory::CreateButton(canvas, "Play", {500.f, 300.f, 200.f, 80.f}, "Play");
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });
  // A dialog made later lies on top and covers the button.
  GameObject* dialog = UiFactory::CreateCanvas(*world, "Dialog", 1);
  UiFactory::CreatePanel(dialog, "Backdrop", {0.f, 0.f, 1280.f, 720.f}, {0.f, 0.f, 0.f, 0.5f});
  // The point is the centre of the button, which covers 500..700 by 300..380, so a missed click
  // can only come from what lies above it.
  ClickAt({600.f, 340.f});
  EXPECT_EQ(clicks, 0) << "the dialog's backdrop is above the button";
  dialog->SetActive(false);
  ClickAt({600.f, 340.f});
  EXPECT_EQ(clicks, 1);
  ClickAt({100.f, 100.f});
  EXPECT_EQ(clicks, 1) << "a click beside the button is not on it";
  // Sorting order puts a canvas made earlier on top.
  GameObject* hud = UiFactory::CreateCanvas(*world, "Hud", -1);
  UiFactory::CreatePanel(hud, "Bar", {0.f, 0.f, 1280.f, 720.f}, Vec4(0.5f));
  ClickAt({600.f, 340.f});
  EXPECT_EQ(clicks, 2) << "a canvas of lower order lies below";
}

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  Button* b = UiFactory::CreateButton(canvas, "Ok", {100.f, 100.f, 200.f, 60.f}, "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Image* bg = b->gameObject()->GetComponent<Image>();
  // The colour is read before any pointer event, as the reference for the hover tint and for the
  // return to normal after release.
  const Vec4 base = bg->DrawColor();

  Pointer({150.f, 130.f}, false, false, false);  // hover
  EXPECT_TRUE(b->IsHovered());
  EXPECT_NE(bg->DrawColor(), base) << "hover tints the button";
  Pointer({150.f, 130.f}, true, true, false);
  EXPECT_TRUE(b->IsPressed());
  // The pointer leaves the button, which spans 100..300 by 100..160, with held still set and no
  // new down. The later release must end the pressed state without counting as a click.
  Pointer({600.f, 600.f}, false, true, false);  // slides off while held
  Pointer({600.f, 600.f}, false, false, true);  // released elsewhere
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(bg->DrawColor(), base);

  b->interactable = false;
  ClickAt({150.f, 130.f});
  EXPECT_EQ(clicks, 0) << "a button that is not interactable does nothing";
  b->interactable = true;
  ClickAt({150.f, 130.f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, ScriptsClickButtonsAndTogglesByPath) {
  Button* b = UiFactory::CreateButton(canvas, "Start", {0.f, 0.f, 100.f, 40.f}, "Start");
  Counter* counter = world->Create("Menu")->AddComponent<Counter>();
  b->onClick.AddCall(counter, "Count");
  Toggle* t = UiFactory::CreateToggle(canvas, "Music", {0.f, 100.f, 200.f, 40.f}, "Music", true);
  // Starts as true, so finding it false proves that the listener ran and was given the new value.
  bool heard = true;
  t->onValueChanged.AddListener([&](bool on) { heard = on; });

  EXPECT_TRUE(world->Click("Canvas/Start"));
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_TRUE(world->Click("Canvas/Music"));
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(heard);
  EXPECT_FALSE(t->graphic->enabled()) << "the check mark hides when off";

  b->gameObject()->SetActive(false);
  EXPECT_FALSE(world->Click("Canvas/Start")) << "inactive elements take no clicks";
  EXPECT_EQ(counter->clicks, 1);
  // The label is a child of the toggle, but a click by path is not passed up to the parent. It
  // returns false and leaves a message in the log.
  EXPECT_FALSE(world->Click("Canvas/Music/Label"));
  EXPECT_TRUE(Debug::Contains("does not take clicks"));
}

TEST_F(UiSystemTest, ButtonCallsFollowTemplateCopies) {
  GameObject* tmpl = world->CreateTemplate("Row");
  tmpl->AddComponent<RectTransform>()->SetRect(0.f, 0.f, 200.f, 40.f);
  Counter* own = tmpl->AddComponent<Counter>();
  tmpl->AddComponent<Image>();
  // The call is bound to the template's own counter. Instantiating has to redirect it to the
  // matching component of the copy, otherwise every copy would count on the template.
  tmpl->AddComponent<Button>()->onClick.AddCall(own, "Count");
  GameObject* copy = world->Instantiate(tmpl, canvas);
  ASSERT_TRUE(world->Click("Canvas/Row(Clone)"));
  EXPECT_EQ(copy->GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(own->clicks, 0) << "the copy's button calls the copy, not the template";
}

TEST_F(UiSystemTest, SliderFollowsPressAndDrag) {
  Slider* s = UiFactory::CreateSlider(canvas, "Volume", {100.f, 100.f, 400.f, 20.f}, 0.f, 10.f, 2.f);
  Run();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The fill is the value's share of the range: (2 - 0) / (10 - 0) = 0.2.
  EXPECT_FLOAT_EQ(s->fill->fillAmount, 0.2f);

  // The bar starts at x 100 and is 400 wide, so x 200 gives (200 - 100) / 400 = 0.25, which is 2.5
  // on a range of 0 to 10.
  Pointer({200.f, 110.f}, true, true, false);  // a quarter along
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  Pointer({400.f, 110.f}, false, true, false);  // dragged to three quarters
  EXPECT_FLOAT_EQ(s->value(), 7.5f);
  // A drag that began on the bar keeps hold of the slider even when the pointer leaves it, and the
  // value is clamped to the maximum.
  Pointer({900.f, 300.f}, false, true, false);  // far past the end, and off the bar
  EXPECT_FLOAT_EQ(s->value(), 10.f);
  Pointer({900.f, 300.f}, false, false, true);
  // Three entries for four pointer events: releasing at the same spot does not report the value
  // again.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.f}));
  EXPECT_FLOAT_EQ(s->fill->fillAmount, 1.f);
  EXPECT_FLOAT_EQ(s->handle->anchorMin.x, 1.f);

  // Values set from code follow the same limits: 3.4 becomes 3, and -5 is held at the minimum of
  // 0.
  s->wholeNumbers = true;
  s->setValue(3.4f);
  EXPECT_FLOAT_EQ(s->value(), 3.f);
  s->setValue(-5.f);
  EXPECT_FLOAT_EQ(s->value(), 0.f);
}

TEST_F(UiSystemTest, ScrollViewScrollsWithinItsEndsAndClipsItsItems) {
  ScrollView* sv = UiFactory::CreateScrollView(canvas, "List", {100.f, 100.f, 300.f, 200.f}, 1000.f);
  int clicks = 0;
  for (int i = 0; i < 10; ++i) {
    Button* item = UiFactory::CreateButton(sv->content->gameObject(), "Item" + std::to_string(i),
                                           {0.f, i * 100.f, 300.f, 90.f}, "Item");
    // Each item adds its own bit, so the sum shows which items were clicked: item 0 adds 1, item 3
    // adds 8.
    item->onClick.AddListener([&clicks, i] { clicks += 1 << i; });
  }
  EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition(), 1.f);
  // Item 3 lies at y 400..490 on the content, below the window (100..300): hidden and unclickable.
  ClickAt({200.f, 450.f});
  EXPECT_EQ(clicks, 0);

  // Wheel towards the user shows what lies further down, 40 px a notch.
  Pointer({200.f, 200.f}, false, false, false, -2.f);
  EXPECT_FLOAT_EQ(sv->content->Rect().y, 20.f);
  // Dragging up from a button scrolls the list and does not press the button.
  Pointer({200.f, 250.f}, true, true, false);
  Pointer({200.f, 150.f}, false, true, false);
  Pointer({200.f, 150.f}, false, false, true);
  EXPECT_FLOAT_EQ(sv->content->Rect().y, -80.f);
  EXPECT_EQ(clicks, 0);
  // Never past the ends.
  Pointer({200.f, 200.f}, false, false, false, -100.f);
  EXPECT_FLOAT_EQ(sv->content->Rect().y, 100.f - 800.f);
  EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition(), 0.f);
  Pointer({200.f, 200.f}, false, false, false, 100.f);
  EXPECT_FLOAT_EQ(sv->content->Rect().y, 100.f);
  // The list clips: its items are drawn between a clip push and pop.
  const UiDrawList list = Draw();
  int pushes = 0;
  for (const UiCommand& c : list.Commands()) pushes += std::holds_alternative<UiPushClipCommand>(c) ? 1 : 0;
  EXPECT_EQ(pushes, 1);
  ClickAt({200.f, 150.f});
  EXPECT_EQ(clicks, 1) << "item 0 is clickable where it shows";
}

TEST_F(UiSystemTest, ToastsFadeInAndOut) {
  Toasts::Show("Reward added");
  // One short frame leaves the toast partly faded in. After ten more, at 0.55 s, it is fully
  // opaque, and forty more take it to 2.55 s, past its end.
  Run(1, 0.05f);
  float first = -1.f;
  {
    const UiDrawList list = Draw();
    ASSERT_EQ(list.Toasts().size(), 1u);
    EXPECT_EQ(list.Toasts()[0].text, "Reward added");
    first = list.Toasts()[0].alpha;
  }
  Run(10, 0.05f);
  ASSERT_EQ(Draw().Toasts().size(), 1u);
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, 1.f) << "fading in";
  EXPECT_FLOAT_EQ(Draw().Toasts()[0].alpha, 1.f);
  Run(40, 0.05f);
  EXPECT_TRUE(Draw().Toasts().empty()) << "gone after about two seconds";
}

}  // namespace
}  // namespace sf
