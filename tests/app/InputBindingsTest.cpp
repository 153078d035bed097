// The desktop bindings: looking and the second fire are on different mouse buttons, every virtual
// button has the keys and mouse buttons the README lists, and in the flying car a right-drag pitches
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
#include "platform/input/Input.h"
#include "platform/kits/WeaponController.h"
#include "platform/ui/Text.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;
using desktop::InputSnapshot;

TEST(InputBindingsTest, LookAndEachButtonHaveTheirOwnControls) {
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
