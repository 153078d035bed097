#pragma once
// GameSceneTest with a real window (under Xvfb): draws the world and its UI as the desktop front
// end does and reads the picture back. With SHIFTFORM_SHOT_DIR set, the pictures are kept there.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/GameSceneTest.h"

namespace sf::test {

class SceneLookTest : public GameSceneTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under Xvfb";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    desktop::DesktopOptions options;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options));
    GraphicsQuality::SetLevel(3);
  }
  void TearDown() override {
    world.reset();
    app_.Close();
  }
  /// Draws one frame of the world and returns its picture (saved as `name` under SHIFTFORM_SHOT_DIR).
  desktop::ImagePixels Shot(const std::string& name) {
    app_.PollEvents();
    const RenderFrame frame = RenderFrameBuilder::Build(*world);
    UiDrawList ui;
    UiSystem::Of(*world).BuildDrawList(ui);
    app_.Draw(frame, ui);
    desktop::ImagePixels img = app_.ReadPixels();
    app_.Present();
    if (const char* keep = std::getenv("SHIFTFORM_SHOT_DIR")) desktop::ImageFile::SavePng(std::string(keep) + "/" + name, img);
    return img;
  }
  /// Distinct colours (in steps of 8) on a coarse grid: a flat picture has few.
  static size_t Colours(const desktop::ImagePixels& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 23)
      for (int x = 0; x < img.width; x += 29) {
        const auto p = img.At(x, y);
        colours.insert((p.x / 8) << 16 | (p.y / 8) << 8 | (p.z / 8));
      }
    return colours.size();
  }
  /// The timer card of the HUD is a dark rounded panel at the top centre.
  static bool HudShown(const desktop::ImagePixels& img) {
    const auto card = img.At(570, 30);
    return card.x < 60 && card.y < 60 && card.z < 70;
  }

  desktop::DesktopApp app_;
};

}  // namespace sf::test
