// The desktop's binding table and the input source that reads it: every row drives its action,
// the menu controls (Enter / A to press, Escape / B to go back, the d-pad) are there, looking and
// the second fire are on different mouse buttons, and in the flying car a right-drag pitches
// without swapping the gun.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/DesktopInputSource.h"
#include "app/desktop/InputSnapshot.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/kits/WeaponController.h"
#include "platform/ui/Text.h"
#include "support/GameSceneTest.h"

namespace sf::app {
namespace {

bool Drives(const InputFrame& f, const InputBinding& b) {
  if (b.kind == InputBinding::Kind::Button) return f.buttons.count(b.action) > 0;
  auto key = KeyFromName(b.action);
  return key && f.keys.count(*key) > 0;
}

class InputBindingsTest : public ::testing::Test {
protected:
  InputFrame PollWith(const std::string& key, const std::string& controller) {
    desktop::InputSnapshot s;
    s.mouseDesign = {-100.f, -100.f};
    if (!key.empty()) s.keys.Press(key);
    if (!controller.empty()) {
      s.controllerConnected = true;
      if (controller == "left trigger") s.leftTrigger = 1.f;
      else if (controller == "right trigger") s.rightTrigger = 1.f;
      else s.controllerButtons.Press(controller);
    }
    DesktopInputSource source(s, world);
    InputFrame f;
    source.Poll(f);
    return f;
  }
  World world;
};

TEST_F(InputBindingsTest, EveryKeyAndControllerInputOfTheTableDrivesItsAction) {
  int rows = 0;
  for (const InputBinding& b : InputBindings::Desktop()) {
    if (b.kind == InputBinding::Kind::Axis) continue;
    ++rows;
    for (const std::string& k : b.keys) EXPECT_TRUE(Drives(PollWith(k, ""), b)) << b.action << " by key " << k;
    for (const std::string& c : b.controller)
      EXPECT_TRUE(Drives(PollWith("", c), b)) << b.action << " by controller " << c;
    if (b.kind == InputBinding::Kind::Key) {
      EXPECT_TRUE(KeyFromName(b.action)) << b.action << " is no key name";
    }
  }
  EXPECT_GT(rows, 10);
}

TEST_F(InputBindingsTest, MenusArePressedWithEnterOrAAndLeftWithEscapeOrB) {
  EXPECT_TRUE(PollWith("return", "").buttons.count("Submit"));
  EXPECT_TRUE(PollWith("escape", "").buttons.count("Cancel"));
  const InputFrame a = PollWith("", "a");
  EXPECT_TRUE(a.buttons.count("Submit"));
  EXPECT_TRUE(a.keys.count(KeyCode::E)) << "A still transforms the robot in a level";
  EXPECT_TRUE(PollWith("", "b").buttons.count("Cancel"));
  EXPECT_TRUE(PollWith("", "dpdown").keys.count(KeyCode::DownArrow));
  EXPECT_TRUE(PollWith("", "start").keys.count(KeyCode::Escape));
  // Nothing held: nothing pressed.
  const InputFrame idle = PollWith("", "");
  EXPECT_TRUE(idle.buttons.empty());
  EXPECT_TRUE(idle.keys.empty());
}

TEST_F(InputBindingsTest, TextsForThePlayerNameTheKeysAndButtons) {
  EXPECT_EQ(InputBindings::KeyboardText("Fire1"), "Left Ctrl or left mouse button");
  EXPECT_EQ(InputBindings::KeyboardText("Fire2"), "Q, Left Alt or middle mouse button");
  EXPECT_EQ(InputBindings::KeyLabel("Fire2"), "Q");
  EXPECT_EQ(InputBindings::ControllerText("Fire1"), "right trigger");
  EXPECT_EQ(InputBindings::KeyboardText("e"), "E");
  EXPECT_EQ(InputBindings::ControllerText("e"), "A");
  EXPECT_EQ(InputBindings::ControllerText("escape"), "Start");
  EXPECT_EQ(InputBindings::ControllerText("up"), "D-pad up");
  EXPECT_EQ(InputBindings::KeyboardText("Submit"), "Enter");
  EXPECT_EQ(InputBindings::KeyboardText("no such action"), "");
}

}  // namespace
}  // namespace sf::app

namespace {

using namespace sf;
using desktop::InputSnapshot;

TEST(MouseBindingsTest, LookAndEachButtonHaveTheirOwnControls) {
  struct Case {
    const char* what;
    std::function<void(InputSnapshot&)> input;
    bool fire1, fire2, looks;
    InputDevice device;
  };
  const Case cases[] = {
      {"right drag", [](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Right] = true; s.mouseDelta = {10.f, -5.f}; },
       false, false, true, InputDevice::KeyboardMouse},
      {"middle button", [](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Middle] = true; s.mouseDelta = {10.f, 0.f}; },
       false, true, false, InputDevice::KeyboardMouse},
      {"left button", [](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Left] = true; s.mouseDown[InputSnapshot::Left] = true; },
       true, false, false, InputDevice::KeyboardMouse},
      {"Q", [](InputSnapshot& s) { s.keys.Press("q"); }, false, true, false, InputDevice::KeyboardMouse},
      {"Left Alt", [](InputSnapshot& s) { s.keys.Press("left alt"); }, false, true, false, InputDevice::KeyboardMouse},
      {"Left Ctrl", [](InputSnapshot& s) { s.keys.Press("left ctrl"); }, true, false, false, InputDevice::KeyboardMouse},
      {"captured pointer", [](InputSnapshot& s) { s.pointerCaptured = true; s.mouseDelta = {4.f, 0.f}; },
       false, false, true, InputDevice::KeyboardMouse},
      {"left trigger", [](InputSnapshot& s) { s.controllerConnected = true; s.leftTrigger = 0.9f; }, false, true, false,
       InputDevice::Gamepad},
      {"right trigger", [](InputSnapshot& s) { s.controllerConnected = true; s.rightTrigger = 0.9f; }, true, false, false,
       InputDevice::Gamepad},
      {"finger", [](InputSnapshot& s) { s.touches.push_back({1, {100.f, 100.f}, true, false}); }, false, false, false,
       InputDevice::Touch},
      {"nothing", [](InputSnapshot&) {}, false, false, false, InputDevice::None},
  };
  World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputSnapshot snap;
    c.input(snap);
    app::DesktopInputSource source(snap, world);
    InputFrame f;
    source.Poll(f);
    EXPECT_EQ(f.buttons.count("Fire1") == 1, c.fire1);
    EXPECT_EQ(f.buttons.count("Fire2") == 1, c.fire2);
    EXPECT_EQ(f.axes["Mouse X"] != 0.f, c.looks);
    EXPECT_EQ(f.device, c.device);
  }
}

class FlightBindingsTest : public test::GameSceneTest {
protected:
  template <class F>
  void Frame(F change) {
    snap_.BeginFrame();
    change(snap_);
    Run(1);
  }
  InputSnapshot snap_;
};

TEST_F(FlightBindingsTest, RightDragPitchesTheFlyingCarWithoutSwappingTheGun) {
  PlayPastBriefing(2, 1, 1);
  PreferencesStore::Shared().SetInt("TutOnce", 0);  // a first flight: the tutorial comes up
  app::DesktopInputSource source(snap_, *world);
  Input::AddSource(&source);
  Frame([](InputSnapshot& s) { s.keys.Press("e"); });
  Frame([](InputSnapshot& s) { s.keys.Release("e"); });
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(2);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  Ref<GameObject> flyer = gm->CarFlying;
  auto* guns = flyer->GetComponentInChildren<WeaponController>(true);
  ASSERT_NE(guns, nullptr);
  const int gun = guns->CurrentWeapon;
  const float noseBefore = flyer->transform()->forward().y;

  // Drag the mouse up with the right button held for half a second.
  Frame([](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Right] = true; s.mouseDown[InputSnapshot::Right] = true; });
  for (int i = 0; i < 30; ++i) Frame([](InputSnapshot& s) { s.mouseDelta = {0.f, -8.f}; });
  Frame([](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Right] = false; s.mouseUp[InputSnapshot::Right] = true; });
  EXPECT_GT(flyer->transform()->forward().y, noseBefore + 0.2f) << "the nose came up";
  EXPECT_EQ(guns->CurrentWeapon, gun) << "looking is not the second fire";

  Frame([](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Middle] = true; s.mouseDown[InputSnapshot::Middle] = true; });
  Frame([](InputSnapshot& s) { s.mouseHeld[InputSnapshot::Middle] = false; });
  EXPECT_NE(guns->CurrentWeapon, gun) << "the middle button swaps the gun";

  // The first flight's tutorial names the desktop controls.
  Run(60 * 4);
  ASSERT_TRUE(gm->TutorialPanel->activeInHierarchy());
  const std::string lessons = world->Find("GameCanvas/TutorialPanel/Card/Lines")->GetComponent<Text>()->text;
  for (const char* control : {"W / S", "A / D", "right mouse button", "Left Ctrl", "middle mouse button", "Q", "C:", "T or LAND"})
    EXPECT_NE(lessons.find(control), std::string::npos) << control << " in:\n" << lessons;
  Input::RemoveSource(&source);
  EXPECT_EQ(Errors(), "");
}

}  // namespace
