// The window a run opens: the stored choices, with the command line winning for that run.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/DesktopStartOptions.h"

namespace sf::desktop {
namespace {

TEST(DesktopStartOptionsTest, TheCommandLineWinsOverTheStoredChoiceForThatRun) {
  const DisplayMode stored{WindowMode::Borderless, 1920, 1080, true, 60};
  // Each expected mode is the stored one with just the flags' changes: "--size 1600x900" replaces
  // the two dimensions and stays Borderless, while "--bench-frames 100" keeps mode and size but
  // turns the last two fields to false and 0.
  const struct {
    std::vector<const char*> args;
    DisplayMode expected;
  } cases[] = {
      {{}, stored},
      {{"--windowed"}, {WindowMode::Windowed, 1920, 1080, true, 60}},
      {{"--fullscreen"}, {WindowMode::Fullscreen, 1920, 1080, true, 60}},
      {{"--size", "1600x900"}, {WindowMode::Borderless, 1600, 900, true, 60}},
      {{"--windowed", "--size", "800x600"}, {WindowMode::Windowed, 800, 600, true, 60}},
      {{"--bench-frames", "100"}, {WindowMode::Borderless, 1920, 1080, false, 0}},
  };
  for (const auto& c : cases) {
    // The program name takes slot 0, as in main's argv, so the case without flags still passes one
    // argument.
    std::vector<const char*> argv{"shiftform"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::ParseResult parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(parsed.error, "");
    // Calling front() on an empty vector is undefined, so the case without flags needs its own
    // label.
    SCOPED_TRACE(c.args.empty() ? "no flags" : c.args.front());
    EXPECT_EQ(DesktopStartOptions(stored, parsed.options).Display(), c.expected);
  }
}

}  // namespace
}  // namespace sf::desktop
