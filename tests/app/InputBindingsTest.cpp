// The desktop's binding table and the input source that reads it: every row drives its action,
// and the menu controls (Enter / A to press, Escape / B to go back, the d-pad) are there.
#include <gtest/gtest.h>

#include <string>

#include "app/DesktopInputSource.h"
#include "platform/core/World.h"
#include "platform/input/InputBindings.h"

namespace sf::app {
namespace {

// Polls a new DesktopInputSource over a snapshot with one input held and looks in the resulting
// frame for the action the table promises. PollWith builds the snapshot, and Drives judges the
// frame by the row's kind: a Button row's action must be among the frame's button names, while
// another row's action must parse as a key name and that key must be held. Source, snapshot and
// frame are made anew for each poll, so no held input leaks into the next check; only the
// fixture's world is shared.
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
      // Triggers are analog values in the snapshot, not button names, so these two table names
      // become a full pull of 1. Another analog control in the table would need its own branch
      // here, or it would be pressed as a button.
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
    // Drives looks only at buttons and keys, and would try to read an axis name as a key.
    if (b.kind == InputBinding::Kind::Axis) continue;
    ++rows;
    for (const std::string& k : b.keys) EXPECT_TRUE(Drives(PollWith(k, ""), b)) << b.action << " by key " << k;
    for (const std::string& c : b.controller)
      EXPECT_TRUE(Drives(PollWith("", c), b)) << b.action << " by controller " << c;
    // A row with no keys and no controller inputs never reaches Drives, so a misspelt key name
    // there is caught only here.
    if (b.kind == InputBinding::Kind::Key) {
      EXPECT_TRUE(KeyFromName(b.action)) << b.action << " is no key name";
    }
  }
  // With an empty table the loops above would pass without checking anything.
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
