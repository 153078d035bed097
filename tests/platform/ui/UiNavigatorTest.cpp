// Keyboard and gamepad focus: what can be reached, where the focus moves, what Enter and Escape
// press, and the outline that shows it.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Each test starts with an empty canvas that carries the navigator. Every button made by Add
// writes its name and a space into one shared string, so the order and number of presses can be
// checked in a single comparison.
class UiNavigatorTest : public test::WorldTest {
protected:
  void SetUp() override {
    canvas = UiFactory::CreateCanvas(*world, "Canvas");
    nav = canvas->AddComponent<UiNavigator>();
  }
  Button* Add(GameObject* parent, const std::string& name, const DesignRect& r) {
    Button* b = UiFactory::CreateButton(parent, name, r, name);
    // The name is captured by value because the reference parameter may be gone by the time the
    // button is clicked.
    b->onClick.AddListener([this, name] { pressed += name + " "; });
    return b;
  }
  // The key is down for one frame and up for the next. Without the second frame, two calls in a
  // row for the same key would look like one long hold instead of two presses.
  void Press(KeyCode k) {
    Input::SetKey(k, true);
    Run(1);
    Input::SetKey(k, false);
    Run(1);
  }
  // An empty string stands for no focus at all, which is the state before the first navigation
  // key.
  std::string Focused() const {
    Selectable* f = UiSystem::Of(*world).focused();
    return f ? f->gameObject()->name() : "";
  }
  GameObject* canvas = nullptr;
  UiNavigator* nav = nullptr;
  std::string pressed;
};

TEST_F(UiNavigatorTest, ArrowsGoToTheNearestControlThatWayAndTabWrapsInReadingOrder) {
  //   A   B
  //   C       D (lower, far right)
  Add(canvas, "A", {100.f, 100.f, 200.f, 60.f});
  Add(canvas, "B", {400.f, 100.f, 200.f, 60.f});
  Add(canvas, "C", {100.f, 200.f, 200.f, 60.f});
  Add(canvas, "D", {900.f, 230.f, 200.f, 60.f});
  Run(1);
  EXPECT_EQ(Focused(), "");
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "A") << "the first key only shows the focus, on the first control";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "C");
  // B is nearer in x, but its y range 100..160 misses C's 200..260, while D's 230..290 overlaps
  // it. The expected move is along the row, to D.
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "D");
  // From D, B is 500 to the side and 130 up. C is only 30 up but 800 to the side, so with sideways
  // distance doubled B costs 1130 and C 1630.
  Press(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "B") << "nearest upwards, sideways distance counting double";
  Press(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "B") << "nothing further up: the focus stays";
  // Reading order is A, B, C, D, so Tab from B gives C, and two more give D and then A.
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "C");
  Press(KeyCode::Tab);
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "A") << "Tab wraps round";
  Press(KeyCode::Return);
  EXPECT_EQ(pressed, "A ");

  // The focused control is drawn with an outline.
  UiDrawList list;
  UiSystem::Of(*world).BuildDrawList(list);
  int outline = 0;
  // The rectangle must be exactly as tall as the outline is thick, which keeps the 60-high buttons
  // out of the count.
  for (const UiCommand& c : list.Commands())
    if (auto* r = std::get_if<UiRectCommand>(&c); r && r->rect.height == UiSystem::kFocusOutline) ++outline;
  EXPECT_EQ(outline, 2) << "top and bottom bars of the outline";
}

TEST_F(UiNavigatorTest, APopUpHoldsTheFocusAndEscapePressesItsCancelButtonFirst) {
  Add(canvas, "Play", {100.f, 100.f, 200.f, 60.f});
  Button* back = Add(canvas, "Back", {100.f, 600.f, 200.f, 60.f});
  back->isCancelButton = true;
  Button* off = Add(canvas, "Disabled", {400.f, 100.f, 200.f, 60.f});
  off->interactable = false;
  // The panel fills the frame and is created after the menu buttons, so it lies above them. Being
  // half transparent does not stop it from blocking, and its own children stay reachable.
  GameObject* popup = UiFactory::CreatePanel(canvas, "Popup", DesignRect::Frame(), Vec4(0.f, 0.f, 0.f, 0.5f))->gameObject();
  Add(popup, "Yes", {400.f, 400.f, 200.f, 60.f});
  Add(popup, "No", {700.f, 400.f, 200.f, 60.f})->isCancelButton = true;
  Run(1);

  // The list is asked for afresh on each call, so the same helper serves before and after the
  // pop-up is hidden.
  auto names = [&] {
    std::string out;
    for (const ReachableControl& r : UiSystem::Of(*world).ReachableControls()) out += r.control->gameObject()->name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "Yes No ") << "the pop-up's blocker covers the screen";
  // Both Back and No are marked as cancel buttons, and Escape must choose the one that can be
  // reached. The log is not emptied between presses, so later checks include this "No ".
  Press(KeyCode::Escape);
  EXPECT_EQ(pressed, "No ");
  popup->SetActive(false);
  Run(1);
  EXPECT_EQ(names(), "Play Back ") << "a control that is not interactable is skipped";
  Press(KeyCode::Escape);
  EXPECT_EQ(pressed, "No Back ");
  // Enter with no focus shown presses nothing; it shows the focus.
  Press(KeyCode::Return);
  EXPECT_EQ(pressed, "No Back ");
  EXPECT_EQ(Focused(), "Play");
  // A full-screen ad over the menu takes the keys: nothing below it is pressed.
  AdOverlayState ad;
  ad.network = "AdMob";
  ad.kind = "interstitial";
  ad.totalSeconds = 30.0;
  // A failed start must end the test here, since the checks that follow would then press the menu
  // itself.
  ASSERT_TRUE(AdOverlay::Begin(ad, {}));
  Press(KeyCode::Return);
  Press(KeyCode::Escape);
  EXPECT_EQ(pressed, "No Back ");
  AdOverlay::Clear();
  // Play kept its focus while the ad was up, so one Submit presses it at once instead of first
  // showing the focus. Submit is set as a named button here, not as a key.
  Input::SetButton("Submit", true);
  Run(1);
  Input::SetButton("Submit", false);
  Run(1);
  EXPECT_EQ(pressed, "No Back Play ");
}

TEST_F(UiNavigatorTest, MovingDownAListScrollsTheFocusedRowIntoSight) {
  // Six rows of 80 px in a window 240 px tall: three in sight at a time.
  ScrollView* list = UiFactory::CreateScrollView(canvas, "List", {100.f, 100.f, 400.f, 240.f}, 6 * 80.f);
  GameObject* content = list->content->gameObject();
  // Row6 covers 400..480 of the 480 px content. With a 240 px window the list can travel 240 px,
  // and reaching the last row needs all of it.
  for (int i = 0; i < 6; ++i) Add(content, "Row" + std::to_string(i + 1), {0.f, i * 80.f, 400.f, 80.f});
  Run(1);
  EXPECT_EQ(UiSystem::Of(*world).ReachableControls().size(), 6u) << "rows out of sight still count";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Row1");
  for (int i = 0; i < 5; ++i) Press(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Row6");
  // The normalized position counts from the bottom: 0 is the end of the list and 1 is its top.
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.f, 1e-3f) << "scrolled to the bottom";
  Press(KeyCode::Return);
  EXPECT_EQ(pressed, "Row6 ");
  Press(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Row1") << "Tab wraps to the top";
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.f, 1e-3f);

  // A pop-up over the list hides its rows, in sight or not.
  UiFactory::CreatePanel(canvas, "Popup", DesignRect::Frame(), Vec4(0.f, 0.f, 0.f, 0.5f));
  Run(1);
  EXPECT_TRUE(UiSystem::Of(*world).ReachableControls().empty());
}

}  // namespace
}  // namespace sf
