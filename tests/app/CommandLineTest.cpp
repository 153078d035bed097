/*
 * Checks in one process the two parsers that turn text into a run: the command line into Options,
 * and an input script into events sorted by frame. Both report a bad input as a one-line text
 * instead of ending the process, so many bad inputs can be tried in a row. A script recorded in a
 * window is also read back frame by frame through NextWindowFrame, which carries pointer state
 * from one call to the next and so is asked for frames in rising order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "app/headless/InputScript.h"

using namespace sf::app;

namespace {

// Takes the arguments by value so that the program name can be put in front, as argv[0] is in a
// real start. The array is a local and is gone when this returns.
ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "shiftform");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryRunnerFlag) {
  ParseResult r = Parse({"--headless", "--scene", "Main_Scene 1", "--frames", "30", "--dt", "0.02", "--seed", "9",
                         "--data-dir", "/tmp/x", "--temp-data", "--input", "in.txt", "--dump", "out.json", "--set-int", "coins=120",
                         "--set-float", "sound=0.5", "--set-string", "unlockedItems=0,3", "--print-prefs"});
  // An empty error means success; the test stops here otherwise, before it reads options that were
  // not filled in.
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Main_Scene 1");
  EXPECT_EQ(o.frames, 30);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.tempData);
  ASSERT_EQ(o.setInts.size(), 1u);
  EXPECT_EQ(o.setInts[0], (std::pair<std::string, int>{"coins", 120}));
  EXPECT_EQ(o.setStrings[0].second, "0,3") << "only the first '=' splits";
  EXPECT_TRUE(o.printPrefs);

  // With only the program name given, each option keeps its default: 600 frames of 1/60 s are 10 s
  // of play.
  Options defaults = Parse({}).options;
  EXPECT_EQ(defaults.frames, 600);
  EXPECT_FLOAT_EQ(defaults.dt, 1.f / 60.f);
  EXPECT_EQ(defaults.scene, "");
  // -1 stands for a quality not given. The bad values below include "--quality -1", so a player
  // cannot type this marker.
  EXPECT_EQ(defaults.quality, -1);
  EXPECT_FALSE(defaults.sizeGiven);
  EXPECT_EQ(Parse({"--quality", "3"}).options.quality, 3);
}

TEST(CommandLineTest, RejectsBadValuesWithOneLine) {
  // Each entry breaks one rule: a missing value, trailing characters (12x), a number beyond int
  // (99999999999 against 2147483647), an empty key, or two options that exclude each other. The
  // step "nan" needs a case of its own, because comparing it with zero is false either way.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},           {"--frames"},          {"--frames", "-1"},         {"--frames", "12x"},
      {"--dt", "0"},         {"--dt", "nan"},       {"--seed", "abc"},          {"--set-int", "coins"},
      {"--set-int", "=5"},   {"--set-int", "c=1.5"}, {"--set-int", "c=99999999999"}, {"--set-float", "s=x"},
      {"--size", "100x100"}, {"--windowed", "--fullscreen"}, {"--quality", "6"}, {"--quality", "-1"},
      {"--stats-every", "0"}, {"--stats-every", "1m"},
  };
  for (const auto& args : bad) {
    ParseResult r = Parse(args);
    EXPECT_NE(r.error, "") << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// The lines are given as frames 5, 0, 7, 9 and must come back as 0, 5, 7, 9, so the axis line,
// second in the text, is event 0. In "Mouse X -0.5" the last word is the value and the rest is the
// name.
TEST(InputScriptTest, ParsesEventsAndReportsTheBadLine) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("# comment\n"
                      "5 key down left shift\n"
                      "0 axis Mouse X -0.5\n"
                      "7 click Canvas/Pause Button\n"
                      "9 button up Fire1\n",
                      error))
      << error;
  ASSERT_EQ(s.events().size(), 4u);
  EXPECT_EQ(s.events()[0].name, "Mouse X") << "sorted by frame; names keep their blanks";
  EXPECT_FLOAT_EQ(s.events()[0].value, -0.5f);
  EXPECT_EQ(s.events()[1].key, sf::KeyCode::LeftShift);
  EXPECT_EQ(s.events()[2].name, "Canvas/Pause Button");

  for (const char* badText : {"x key down e\n", "1 key down nokey\n", "1 key sideways e\n", "1 axis Horizontal\n",
                              "1 jump\n", "2 click\n", "1 dt -0.01\n", "1 dt fast\n", "1 pointer 3\n",
                              "1 pointer 1 2 sideways\n", "1 pointer 1 2 wheel\n", "1 focus maybe\n", "1 display 1280\n",
                              "1 device joystick\n", "1 offer\n"}) {
    EXPECT_FALSE(s.Parse(std::string("0 key down e\n") + badText, error)) << badText;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

// A window recording: each frame's step, the pointer (where it is and what it holds stay; a press,
// a release and the wheel belong to their frame), focus and the screen size before the frame.
TEST(InputScriptTest, WindowLinesGiveEachFrameWhatTheWindowGaveIt) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("0 dt 0.005\n0 display 1280 720\n0 pointer 640 360\n"
                      "1 dt 0.1\n1 pointer 10.5 20 held down\n1 device gamepad\n"
                      "2 dt 0.0333\n2 focus off\n"
                      "3 dt 0.02\n3 pointer 10.5 20 up wheel -1\n"
                      "4 dt 0.02\n4 pointer 0 0 away\n",
                      error))
      << error;
  EXPECT_TRUE(s.recordedInWindow());
  // Frame 0 gives all three: step, size and pointer. The steps compare exactly, as the text and
  // the literal round to the same float.
  auto f = s.NextWindowFrame(0);
  EXPECT_EQ(f.dt, 0.005f);
  EXPECT_EQ(f.display, (std::pair{1280, 720}));
  EXPECT_EQ(f.pointer.position, sf::Vec2(640.f, 360.f));
  f = s.NextWindowFrame(1);
  EXPECT_EQ(f.dt, 0.1f);
  EXPECT_TRUE(f.pointer.held && f.pointer.down && f.pointer.present);
  EXPECT_FALSE(f.display.has_value()) << "the size is given when it changes";
  f = s.NextWindowFrame(2);
  // The focus is optional: an empty one does not equal false, so this also demands that the script
  // gave a focus for this frame.
  EXPECT_EQ(f.focus, false);
  EXPECT_TRUE(f.pointer.held) << "still held";
  EXPECT_FALSE(f.pointer.down) << "the press was the frame before";
  EXPECT_EQ(f.pointer.position, sf::Vec2(10.5f, 20.f));
  // "up" ends the hold begun in frame 1; the wheel turn of -1 counts for this frame alone and is 0
  // again in the next.
  f = s.NextWindowFrame(3);
  EXPECT_TRUE(f.pointer.up && !f.pointer.held);
  EXPECT_EQ(f.pointer.wheel, -1.f);
  EXPECT_FALSE(f.focus.has_value());
  f = s.NextWindowFrame(4);
  EXPECT_FALSE(f.pointer.present);
  EXPECT_EQ(f.pointer.wheel, 0.f);
  EXPECT_FALSE(s.NextWindowFrame(5).dt.has_value()) << "past the recording: the command line's step";

  // Parsing again into the same object must drop the earlier recording, or the window flag would
  // remain set.
  ASSERT_TRUE(s.Parse("0 key down e\n", error));
  EXPECT_FALSE(s.recordedInWindow()) << "a script without time steps runs at the fixed step";
}

}  // namespace
