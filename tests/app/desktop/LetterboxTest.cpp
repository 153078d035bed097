#include <gtest/gtest.h>

#include "app/desktop/Letterbox.h"

namespace sf::desktop {
namespace {

TEST(Letterbox, FitsTheDesignFrameCentredWithBars) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY, width, height;
  };
  const Case cases[] = {
      {1280, 720, 1.f, 0.f, 0.f, 1280.f, 720.f},       // same aspect: no bars
      {1920, 1080, 1.5f, 0.f, 0.f, 1920.f, 1080.f},    // same aspect, bigger
      {960, 720, 0.75f, 0.f, 90.f, 960.f, 540.f},      // taller: bars above and below
      {2560, 720, 1.f, 640.f, 0.f, 1280.f, 720.f},     // wider: bars left and right
      {0, 0, 0.f, 0.f, 0.f, 0.f, 0.f},                 // minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Letterbox b = Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_FLOAT_EQ(b.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(b.offsetY, c.offsetY);
    EXPECT_FLOAT_EQ(b.width, c.width);
    EXPECT_FLOAT_EQ(b.height, c.height);
  }
}

TEST(Letterbox, MapsDesignAndWindowPointsBothWays) {
  const Letterbox b = Letterbox::Fit(960, 720);
  const glm::vec2 w = b.DesignToWindow({1280.f, 720.f});
  EXPECT_FLOAT_EQ(w.x, 960.f);
  EXPECT_FLOAT_EQ(w.y, 630.f);
  const glm::vec2 d = b.WindowToDesign({480.f, 360.f});
  EXPECT_FLOAT_EQ(d.x, 640.f);
  EXPECT_FLOAT_EQ(d.y, 360.f);
  // A pointer on the top bar is above the design frame.
  EXPECT_LT(b.WindowToDesign({10.f, 10.f}).y, 0.f);
  // A zero-sized window maps nothing into the frame.
  const glm::vec2 none = Letterbox::Fit(0, 0).WindowToDesign({0.f, 0.f});
  EXPECT_LT(none.x, 0.f);
}

}  // namespace
}  // namespace sf::desktop
