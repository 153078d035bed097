// The game binary in a real window (under the test command's Xvfb): its own screenshot shows the
// scene and its UI where they belong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/desktop/ImageFile.h"
#include "content/DemoScene.h"

namespace {

TEST(DesktopScreenshotTest, ScreenshotAfterAFrameShowsSkyGroundAndTheBanner) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
  char tmpl[] = "/tmp/shiftform-shot-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, png = dir + "/shot.png";
  const std::string cmd = std::string(SHIFTFORM_BINARY) + " --scene Demo --windowed --size 1280x720 --data-dir " + dir +
                          " --screenshot " + png + " --screenshot-after 30 --quit-after 31 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const sf::desktop::ImagePixels img = sf::desktop::ImageFile::Load(png);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  std::set<uint32_t> colours;
  for (int y = 0; y < img.height; y += 37)
    for (int x = 0; x < img.width; x += 41) {
      const auto p = img.At(x, y);
      colours.insert(p.x << 16 | p.y << 8 | p.z);
    }
  EXPECT_GT(colours.size(), 20u) << "not one flat colour";

  const sf::Vec4 want = content::DemoBannerColour() * 255.f;
  const auto banner = img.At(1200, 8);  // the title banner along the top, right of its text
  EXPECT_NEAR(banner.x, want.x, 3);
  EXPECT_NEAR(banner.y, want.y, 3);
  EXPECT_NEAR(banner.z, want.z, 3);

  const auto sky = img.At(640, 68);  // just under the banner, above the horizon
  EXPECT_GT(sky.z, sky.x) << "the sky is blue-ish";
  const auto ground = img.At(100, 700);
  EXPECT_GT(sky.x + sky.y + sky.z, ground.x + ground.y + ground.z + 60) << "the sky is brighter than the ground";
  std::filesystem::remove_all(dir);
}

}  // namespace
