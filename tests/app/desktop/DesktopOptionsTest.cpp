/*
 * Runs a table of size strings through ParseSize and checks both the returned verdict and the
 * width and height left behind.
 */
#include <gtest/gtest.h>

#include "app/desktop/DesktopOptions.h"

namespace sf::desktop {
namespace {

TEST(DesktopOptions, ParsesWindowSizes) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  const Case cases[] = {
      {"1600x900", true, 1600, 900}, {"800X600", true, 800, 600}, {"1280", false, 0, 0},
      {"x720", false, 0, 0},         {"1280x", false, 0, 0},      {"12a0x720", false, 0, 0},
      {"-1280x720", false, 0, 0},    {"10x10", false, 0, 0},      {"99999x720", false, 0, 0},
      {"1280x720 ", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh object for each case restores the 1280 by 720 defaults, so a size accepted earlier
    // can't affect the check on a rejected one.
    DesktopOptions o;
    EXPECT_EQ(o.ParseSize(c.text), c.ok);
    EXPECT_EQ(o.width, c.ok ? c.w : 1280) << "a rejected size leaves the options alone";
    EXPECT_EQ(o.height, c.ok ? c.h : 720);
  }
}

}  // namespace
}  // namespace sf::desktop
