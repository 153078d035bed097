// The F3 frame-rate overlay in a real window: it shows, and it leaves the HUD's status card (the
// health bar and the enemy counters) uncovered. Needs an X display (Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

// Where the gameplay HUD puts its status card and, on it, the health bar (design pixels).
const DesignRect kStatusCard{20.f, 18.f, 340.f, 122.f};
const DesignRect kHealthBar{84.f, 32.f, 258.f, 22.f};

class FrameOverlayDesktopTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    Debug::SetEcho(false);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options));
  }
  void TearDown() override { app_.Close(); }
  ImagePixels Draw(const UiDrawList& ui) {
    app_.PollEvents();
    app_.Draw(RenderFrame{}, ui);
    ImagePixels img = app_.ReadPixels();
    app_.Present();
    return img;
  }
  void PressF3() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F3;
    e.key.windowID = SDL_GetWindowID(app_.GetWindow().Handle());
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
  DesktopApp app_;
};

TEST_F(FrameOverlayDesktopTest, F3ShowsTheOverlayBesideTheStatusCardNotOverIt) {
  UiDrawList hud;
  hud.AddRect(kStatusCard, {0.05f, 0.07f, 0.11f, 1.f}, 14.f);
  hud.AddRect(kHealthBar, {0.3f, 0.85f, 0.35f, 1.f});
  const ImagePixels plain = Draw(hud);
  PressF3();
  const ImagePixels withOverlay = Draw(hud);
  ASSERT_EQ(plain.width, withOverlay.width);
  ASSERT_EQ(plain.height, withOverlay.height);

  int changed = 0, changedOnCard = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      if (plain.At(x, y) == withOverlay.At(x, y)) continue;
      ++changed;
      changedOnCard += x >= kStatusCard.x && x < kStatusCard.Right() && y >= kStatusCard.y && y < kStatusCard.Bottom();
    }
  EXPECT_GT(changed, 500) << "F3 shows the overlay";
  EXPECT_EQ(changedOnCard, 0) << "the overlay covers the status card";
}

}  // namespace
}  // namespace sf::desktop
