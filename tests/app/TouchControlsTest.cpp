// The gameplay scene's on-screen controls on the desktop, driven by the desktop input source as
// the window feeds it: sticks, pedals and fire zones only after a touch, the small labelled buttons
// always, and the keys those buttons name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/DesktopInputSource.h"
#include "app/desktop/InputSnapshot.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

// Plays level 1 through a DesktopInputSource fed from one snapshot and checks which on-screen
// controls can be found after each kind of input. Play starts the level and registers the source,
// so it has to run first; after that Frame edits the snapshot and steps the game once, and Touch
// and Key are short sequences of such frames. The snapshot lasts for the whole test, so a key or
// stick left held keeps acting in later frames until the test releases it.
const char* const kRobotTouchOnly[] = {"GameCanvas/TouchControls/TransGamePlay/MoveStick",
                                       "GameCanvas/TouchControls/TransGamePlay/Fire",
                                       "GameCanvas/TouchControls/TransGamePlay/LookStick"};
// The car's btnToRobot and btnFly are left out because they show their labels without a touch.
const char* const kCarTouchOnly[] = {"GameCanvas/CarCanvas/CarPanel/SteerLeft", "GameCanvas/CarCanvas/CarPanel/SteerRight",
                                     "GameCanvas/CarCanvas/CarPanel/Brake", "GameCanvas/CarCanvas/CarPanel/Accelerate"};

class TouchControlsTest : public test::GameSceneTest {
protected:
  // Level 1 with the first robot, past the briefing, played through the desktop input source.
  void Play() {
    PlayPastBriefing(2, 1, 1);
    source_ = std::make_unique<app::DesktopInputSource>(snap_, *world);
    Input::AddSource(source_.get());
    Frame([](desktop::InputSnapshot&) {});
  }
  // Input was given a raw pointer, so the source is unregistered before the member is destroyed.
  // It is still null if the test stopped before Play created it.
  ~TouchControlsTest() override {
    if (source_) Input::RemoveSource(source_.get());
  }
  // One frame of the window with what `change` did to its input.
  template <class F>
  void Frame(F change) {
    // The change has to land between BeginFrame and Run, so that the step sees the new frame's
    // input.
    snap_.BeginFrame();
    change(snap_);
    Run(1);
  }
  // The empty second frame gives the game a step to react before the caller checks anything.
  void Touch() {
    Frame([](desktop::InputSnapshot& s) { s.touches.push_back({7, {640.f, 420.f}, true, true}); });
    Frame([](desktop::InputSnapshot&) {});
  }
  // Press and release fall in separate frames, so the game sees the key down for one full step;
  // the third frame lets the result show. Other held keys are left alone.
  void Key(const std::string& name) {
    Frame([&](desktop::InputSnapshot& s) { s.keys.Press(name); });
    Frame([&](desktop::InputSnapshot& s) { s.keys.Release(name); });
    Frame([](desktop::InputSnapshot&) {});
  }
  // Takes a control as shown when Find returns it, so these checks rely on Find passing over
  // hidden objects.
  bool OnScreen(const std::string& path) const { return world->Find(path) != nullptr; }
  // A missing button or text yields a placeholder with the path, so the comparison fails with a
  // readable message instead of a null dereference.
  std::string Label(const std::string& path) const {
    GameObject* o = world->Find(path);
    auto* t = o ? o->GetComponentInChildren<sf::Text>() : nullptr;
    return t ? t->text : "<nothing at " + path + ">";
  }
  template <size_t N>
  void ExpectShown(const char* const (&paths)[N], bool shown) {
    for (const char* p : paths) EXPECT_EQ(OnScreen(p), shown) << p;
  }

  // Declared before source_, which reads it: members are destroyed in reverse order, so the
  // snapshot outlives the source.
  desktop::InputSnapshot snap_;
  std::unique_ptr<app::DesktopInputSource> source_;
};

TEST_F(TouchControlsTest, TouchControlsShowAfterATouchAndGoAfterKeyboardMouseOrController) {
  Play();
  ExpectShown(kRobotTouchOnly, false);  // a desktop start: keyboard and mouse
  const std::pair<const char*, const char*> buttons[] = {
      {"GameCanvas/GamePlayPanel/btnSwitchWeapon", "WEAPON  [Q]"},
      {"GameCanvas/TouchControls/TransGamePlay/Transform", "CAR  [E]"},
      {"GameCanvas/TouchControls/TransGamePlay/FirstPerson", "1ST  [1]"},
      {"GameCanvas/TouchControls/TransGamePlay/ThirdPerson", "3RD  [2]"},
      {"GameCanvas/TouchControls/TransGamePlay/Orbit", "ORBIT  [3]"},
  };
  for (const auto& [path, label] : buttons) EXPECT_EQ(Label(path), label);

  Touch();
  ExpectShown(kRobotTouchOnly, true);
  for (const auto& [path, label] : buttons) EXPECT_TRUE(OnScreen(path)) << path << " stays";

  // Mouse and controller are each tried from the shown state, which is why a Touch comes between
  // them.
  Frame([](desktop::InputSnapshot& s) { s.mouseDelta = {3.f, 0.f}; });
  ExpectShown(kRobotTouchOnly, false);
  Touch();
  ExpectShown(kRobotTouchOnly, true);
  Frame([](desktop::InputSnapshot& s) {
    s.controllerConnected = true;
    s.leftStick = {0.f, 0.8f};
  });
  ExpectShown(kRobotTouchOnly, false);
  // Puts the stick back to rest, since a held stick would still count as controller input during
  // the touches below.
  snap_.controllerConnected = false;
  snap_.leftStick = {0.f, 0.f};

  // The car's pedals follow the same rule; its two buttons take R and F.
  Key("e");
  // Gives the change from robot to car time to finish before the type is read.
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ExpectShown(kCarTouchOnly, false);
  EXPECT_EQ(Label("GameCanvas/CarCanvas/CarPanel/btnToRobot"), "ROBOT  [R]");
  EXPECT_EQ(Label("GameCanvas/CarCanvas/CarPanel/btnFly"), "FLY  [F]");
  Touch();
  ExpectShown(kCarTouchOnly, true);
  // The press switches to flight and also counts as keyboard use, so the flight panel comes up
  // without its stick although the car's pedals were showing just before.
  Key("f");
  EXPECT_EQ(MyGameManager::CurPlayerType, 3) << "F flies";
  EXPECT_EQ(Label("GameCanvas/GamePlayPanel/btnLand"), "LAND  [T]");
  EXPECT_EQ(Label("GameCanvas/TouchControls/AirGamePlay/View"), "VIEW  [C]");
  EXPECT_EQ(Label("GameCanvas/TouchControls/AirGamePlay/NextWeapon"), "GUN  [Q]");
  EXPECT_FALSE(OnScreen("GameCanvas/TouchControls/AirGamePlay/FlightStick")) << "F was a key";
  Touch();
  EXPECT_TRUE(OnScreen("GameCanvas/TouchControls/AirGamePlay/FlightStick"));
  EXPECT_EQ(Errors(), "");
}

TEST_F(TouchControlsTest, TheWeaponAndOrbitButtonsWorkByKeyAndByClick) {
  Play();
  GameObject* robot = gm->TrasformerPlayers[0].get();
  auto* weapons = robot->GetComponent<HeroWeapon>();
  auto* view = robot->GetComponent<HeroCamera>();
  auto* lens = gm->TransformerCamera->GetComponent<Camera>();
  ASSERT_TRUE(weapons && view && lens);

  // One press must change the weapon and a second must bring the first back, as in a cycle of two.
  const int first = weapons->CurrentWeapon;
  Key("q");
  EXPECT_NE(weapons->CurrentWeapon, first) << "Q clicks WEAPON";
  Key("q");
  EXPECT_EQ(weapons->CurrentWeapon, first);

  // Walking in first person keeps first person; the orbit button asks for the orbit view.
  snap_.keys.Press("w");
  Key("1");
  Run(10);
  EXPECT_EQ(view->camState, CameraState::FirstPerson);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 80.f);
  ASSERT_TRUE(world->Click("GameCanvas/TouchControls/TransGamePlay/Orbit"));
  Run(2);
  // Only leaving first person is checked, not which state follows; the field of view going from 80
  // to 70 confirms that the lens changed too.
  EXPECT_NE(view->camState, CameraState::FirstPerson) << "the orbit request left first person";
  EXPECT_FLOAT_EQ(lens->fieldOfView, 70.f);
  snap_.keys.Release("w");
  EXPECT_EQ(Errors(), "");
}

}  // namespace
