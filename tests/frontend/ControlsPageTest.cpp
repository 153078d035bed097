// The controls page on the real menu scene and its keys in the real gameplay scene, played
// through the desktop input source as a player's keyboard and mouse would: a key put on a row
// drives that action (and a key taken from another row swaps), the choice is stored and read
// again at the next start, bad stored values fall back to the defaults with a log line, and
// invert Y turns the camera's pitch the other way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/DesktopInputSource.h"
#include "app/desktop/InputDevices.h"
#include "app/desktop/InputSnapshot.h"
#include "frontend/ControlsSettings.h"
#include "level/MyGameManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputBindings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/HeroCamera.h"
#include "profile/Preferences.h"
#include "support/MenuSceneTest.h"

namespace sf::test {
namespace {

const std::string kPage = "MenuCanvas/ControlsPanel/";

class ControlsPageTest : public MenuSceneTest {
protected:
  ControlsPageTest() { ResetControls(); }
  ~ControlsPageTest() override {
    Unplug();
    ResetControls();
  }
  static void ResetControls() {
    InputBindings::EndKeyCapture();
    InputBindings::ResetToDefaults();
    InputBindings::SetLook({});
  }
  // The keyboard and mouse go with the world they were plugged into.
  void Unplug() {
    if (source_) Input::RemoveSource(source_.get());
    source_.reset();
  }
  // The keyboard and mouse of the world just started.
  void PlugIn() {
    Unplug();
    input_ = {};
    input_.mouseDesign = {-100.f, -100.f};  // off the buttons
    source_ = std::make_unique<app::DesktopInputSource>(input_, *world);
    Input::AddSource(source_.get());
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      Run(1);
      input_.keys.ClearEdges();
    }
  }
  // Holds `key` down for `frames` frames, then lets it go.
  void TapKey(const std::string& key, int frames = 1) {
    input_.keys.Press(key);
    Step(frames);
    input_.keys.Release(key);
    Step(1);
  }
  void OpenControls() {
    Unplug();
    StartMenu();
    PlugIn();
    Press("MenuCanvas/MainMenu/btn_Settings");
    Press("MenuCanvas/SettingsPanel/btn_Controls");
    Run(1);
    ASSERT_TRUE(Shown("MenuCanvas/ControlsPanel"));
    ASSERT_FALSE(Shown("MenuCanvas/SettingsPanel"));
  }
  // Presses the row's button, then `key` (a player's press lasts a few frames).
  void Rebind(const std::string& row, const std::string& key) {
    Press(kPage + "Bind_" + row);
    TapKey(key, 4);
  }
  std::string Stored(const std::string& row) const {
    return PreferencesStore::Shared().GetString("controls.key." + row, "<none>");
  }
  // The next start of the game on the same store: a new process reads the controls again.
  void Restart() {
    Unplug();
    world.reset();
    const std::string path = PreferencesStore::Shared().Path();
    PreferencesStore::OpenShared(path);
    Preferences::DropInstanceForTests();
    ResetControls();
    ControlsSettings::Load();
  }
  static int Places(const std::string& key) {
    int n = 0;
    for (const InputBinding& b : InputBindings::Desktop())
      for (const std::string& k : b.keys) n += k == key && b.action != "Cancel";
    return n;
  }
  // Holds `key` for a second in the robot's level and returns how far the robot went.
  float RobotDistanceHolding(const std::string& key) {
    Transform* robot = gm->TrasformerPlayers[0]->transform();
    const glm::vec3 from = robot->position();
    input_.keys.Press(key);
    Step(60);
    input_.keys.Release(key);
    Step(30);
    return glm::length(robot->position() - from);
  }
  // Moves the mouse up with the look button held for ten frames; the camera's pitch change.
  float PitchChangeFromMouseUp() {
    auto* view = gm->TrasformerPlayers[0]->GetComponent<HeroCamera>();
    const float before = view->pitch();
    input_.mouseHeld[static_cast<size_t>(InputBindings::kLookButton)] = true;
    input_.mouseDelta = {0.f, -20.f};
    Step(10);
    input_.mouseDelta = {0.f, 0.f};
    input_.mouseHeld = {};
    Step(1);
    return view->pitch() - before;
  }

  desktop::InputSnapshot input_;
  std::unique_ptr<app::DesktopInputSource> source_;
};

TEST_F(ControlsPageTest, ARowTakesTheNextKeyASharedKeySwapsAndResetBringsTheDefaultsBack) {
  OpenControls();
  EXPECT_EQ(TextAt(kPage + "Bind_Fire1/Text"), "Fire: Left Ctrl");

  // E belonged to the robot-to-car row: the two rows swap keys, nothing is bound twice.
  Rebind("Fire1", "e");
  EXPECT_EQ(TextAt(kPage + "Bind_Fire1/Text"), "Fire: E");
  EXPECT_EQ(TextAt(kPage + "Bind_e/Text"), "Robot to car: Left Ctrl");
  EXPECT_EQ(Places("e"), 1);
  EXPECT_EQ(Places("left ctrl"), 1);
  EXPECT_EQ(Stored("Fire1"), "e");
  EXPECT_EQ(Stored("e"), "left ctrl");
  EXPECT_NE(TextAt(kPage + "Status").find("swapped"), std::string::npos) << TextAt(kPage + "Status");
  // The help text and the HUD labels read the same table.
  EXPECT_EQ(InputBindings::KeyboardText("Fire1"), "E or left mouse button");
  // The key now fires, and E no longer transforms.
  input_.keys.Press("e");
  Step(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetKey(KeyCode::E));
  input_.keys.Release("e");
  Step(1);

  // The menus keep Enter; Escape while waiting keeps the old key.
  Rebind("c", "return");
  EXPECT_EQ(TextAt(kPage + "Bind_c/Text"), "Next flight camera: C");
  EXPECT_NE(TextAt(kPage + "Status").find("kept for the menus"), std::string::npos);
  Rebind("c", "escape");
  EXPECT_EQ(TextAt(kPage + "Bind_c/Text"), "Next flight camera: C");
  EXPECT_TRUE(Shown("MenuCanvas/ControlsPanel")) << "the Escape that ends the wait does not leave the page";

  Press(kPage + "ResetDefaults");
  EXPECT_EQ(TextAt(kPage + "Bind_Fire1/Text"), "Fire: Left Ctrl");
  EXPECT_EQ(TextAt(kPage + "Bind_e/Text"), "Robot to car: E");
  EXPECT_EQ(Stored("Fire1"), "left ctrl");

  Press(kPage + "Back");
  EXPECT_TRUE(Shown("MenuCanvas/SettingsPanel"));
  EXPECT_FALSE(Shown("MenuCanvas/ControlsPanel"));
  EXPECT_EQ(Errors(), "");
}

TEST_F(ControlsPageTest, AReboundKeyMovesTheRobotAndSurvivesARestartAndAProfileReset) {
  OpenControls();
  Rebind("Vertical+", "g");
  Rebind("e", "z");
  EXPECT_EQ(Stored("Vertical+"), "g");
  Preferences::Instance()->Reset();  // the profile's reset leaves the controls alone
  EXPECT_EQ(Stored("Vertical+"), "g");

  Restart();
  PlayPastBriefing(2, 1, 1);
  PlugIn();
  EXPECT_LT(RobotDistanceHolding("w"), 0.2f) << "W walks no more";
  EXPECT_GT(RobotDistanceHolding("g"), 1.f) << "G walks forward";
  // The HUD names the keys the player chose.
  GameObject* transform = world->Find("GameCanvas/TouchControls/TransGamePlay/Transform");
  ASSERT_NE(transform, nullptr);
  auto* label = transform->GetComponentInChildren<Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "CAR  [Z]");
  EXPECT_EQ(Errors(), "");
}

TEST_F(ControlsPageTest, InvertYTurnsTheCameraPitchTheOtherWay) {
  PlayPastBriefing(2, 1, 1);
  PlugIn();
  Step(30);
  const float normal = PitchChangeFromMouseUp();
  ASSERT_GT(std::abs(normal), 1.f) << "the mouse tilts the camera";

  OpenControls();
  EXPECT_EQ(TextAt(kPage + "ToggleInvertY/Text"), "INVERT Y: OFF");
  Press(kPage + "ToggleInvertY");
  EXPECT_EQ(TextAt(kPage + "ToggleInvertY/Text"), "INVERT Y: ON");
  EXPECT_EQ(PreferencesStore::Shared().GetInt("controls.invertY", -1), 1);

  Restart();
  PlayPastBriefing(2, 1, 1);
  PlugIn();
  Step(30);
  const float inverted = PitchChangeFromMouseUp();
  EXPECT_GT(std::abs(inverted), 1.f);
  EXPECT_LT(normal * inverted, 0.f) << "normal " << normal << ", inverted " << inverted;
}

TEST_F(ControlsPageTest, TheSlidersScaleTheMouseAndWidenTheStickDeadZoneAndAreStored) {
  OpenControls();
  auto mouseX = [&] {
    input_.mouseHeld[static_cast<size_t>(InputBindings::kLookButton)] = true;
    input_.mouseDelta = {10.f, 0.f};
    Step(1);
    const float x = Input::GetAxis("Mouse X");
    input_.mouseDelta = {0.f, 0.f};
    input_.mouseHeld = {};
    Step(1);
    return x;
  };
  const float normal = mouseX();
  EXPECT_GT(normal, 0.f);
  world->Find(kPage + "mouseSensitivity")->GetComponent<Slider>()->setValue(2.5f);
  EXPECT_FLOAT_EQ(mouseX(), 2.5f * normal);
  EXPECT_EQ(TextAt(kPage + "SensitivityLabel"), "MOUSE SENSITIVITY 2.50");

  const int halfway = 32767 / 2;
  EXPECT_GT(desktop::InputDevices::StickValue(halfway), 0.f) << "half a push moves at the default dead zone";
  world->Find(kPage + "stickDeadZone")->GetComponent<Slider>()->setValue(0.55f);
  EXPECT_FLOAT_EQ(desktop::InputDevices::StickValue(halfway), 0.f);
  EXPECT_FLOAT_EQ(desktop::InputDevices::StickValue(32767), 1.f);

  Restart();
  EXPECT_FLOAT_EQ(InputBindings::Look().mouseSensitivity, 2.5f);
  EXPECT_FLOAT_EQ(InputBindings::Look().stickDeadZone, 0.55f);
}

// Stored values as another version or a hand edit may leave them: each falls back to its
// default with one warning that names the key.
TEST_F(ControlsPageTest, BadStoredControlsFallBackToTheDefaultsWithOneLogLine) {
  struct Case {
    const char* key;
    std::function<void(PreferencesStore&)> store;
  };
  const Case cases[] = {
      {"controls.key.Fire1", [](PreferencesStore& s) { s.SetString("controls.key.Fire1", "banana"); }},
      {"controls.key.Fire1", [](PreferencesStore& s) { s.SetInt("controls.key.Fire1", 7); }},
      {"controls.key.e", [](PreferencesStore& s) { s.SetString("controls.key.e", "return"); }},
      {"controls.mouseSensitivity", [](PreferencesStore& s) { s.SetFloat("controls.mouseSensitivity", 99.f); }},
      {"controls.stickDeadZone", [](PreferencesStore& s) { s.SetString("controls.stickDeadZone", "wide"); }},
      {"controls.invertY", [](PreferencesStore& s) { s.SetInt("controls.invertY", 7); }},
  };
  for (const Case& c : cases) {
    PreferencesStore& s = PreferencesStore::Shared();
    s.DeleteAll();
    s.SetString("controls.key.r", "g");  // a good neighbour is still read
    c.store(s);
    Debug::ClearRecord();
    ResetControls();
    ControlsSettings::Load();
    int warnings = 0;
    std::string lines;
    for (const LogEntry& e : Debug::Record())
      if (e.level == LogLevel::Warning) {
        ++warnings;
        lines += e.text + "\n";
        EXPECT_NE(e.text.find(c.key), std::string::npos) << e.text;
      }
    EXPECT_EQ(warnings, 1) << c.key << "\n" << lines;
    EXPECT_EQ(InputBindings::Find("Fire1")->keys[0], "left ctrl") << c.key;
    EXPECT_EQ(InputBindings::Find("e")->keys[0], "e") << c.key;
    EXPECT_EQ(InputBindings::Find("r")->keys[0], "g") << c.key;
    EXPECT_FLOAT_EQ(InputBindings::Look().mouseSensitivity, 1.f) << c.key;
    EXPECT_FLOAT_EQ(InputBindings::Look().stickDeadZone, 0.15f) << c.key;
    EXPECT_FALSE(InputBindings::Look().invertY) << c.key;
  }
}

}  // namespace
}  // namespace sf::test
