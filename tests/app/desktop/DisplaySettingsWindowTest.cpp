// The display and sound page in a real window (under Xvfb), by mouse from the main menu: a window
// mode picked on the page changes the window at once and is stored for the next start.
#include <SDL.h>

#include "app/desktop/DesktopWindowControl.h"
#include "frontend/DeviceOptions.h"
#include "support/MenuWindowTest.h"

namespace sf::test {
namespace {

class DisplaySettingsWindowTest : public MenuWindowTest {
protected:
  void SetUp() override {
    DeviceOptions::Current() = {};
    MenuWindowTest::SetUp();
    if (IsSkipped()) return;
    control_ = std::make_unique<desktop::DesktopWindowControl>(app_);
  }
  void TearDown() override {
    control_.reset();
    MenuWindowTest::TearDown();
    DeviceOptions::Current() = {};
  }
  Uint32 FullscreenFlags() {
    return SDL_GetWindowFlags(app_.GetWindow().Handle()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  std::unique_ptr<desktop::DesktopWindowControl> control_;
};

TEST_F(DisplaySettingsWindowTest, TheWindowModeChangesAtOnceAndIsStored) {
  ClickAt("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  ClickAt("MenuCanvas/MainMenu/btn_Store");
  ASSERT_TRUE(Shown("MenuCanvas/StorePanel"));
  Frames(2);
  Keep("store.png");
  ClickAt("MenuCanvas/StorePanel/Store_Back");
  ClickAt("MenuCanvas/MainMenu/btn_Settings");
  ASSERT_TRUE(Shown("MenuCanvas/SettingsPanel"));
  Keep("settings.png");
  ClickAt("MenuCanvas/SettingsPanel/btn_Display");
  ASSERT_TRUE(Shown("MenuCanvas/DisplayPanel"));
  Keep("settings-display.png");
  EXPECT_EQ(FullscreenFlags(), 0u);

  // Full screen, then borderless (the desktop's own size), then a window again.
  const struct {
    const char* stored;
    Uint32 flags;
    WindowMode mode;
  } steps[] = {{"fullscreen", SDL_WINDOW_FULLSCREEN, WindowMode::Fullscreen},
               {"borderless", SDL_WINDOW_FULLSCREEN_DESKTOP, WindowMode::Borderless},
               {"windowed", 0u, WindowMode::Windowed}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.stored);
    ClickAt("MenuCanvas/DisplayPanel/NextWindowMode");
    Frames(3);
    EXPECT_EQ(app_.GetWindow().Mode(), step.mode);
    EXPECT_EQ(FullscreenFlags(), step.flags);
    EXPECT_EQ(PreferencesStore::Shared().GetString(DeviceOptions::kWindowModeKey), step.stored);
  }

  // The frame-rate cap reaches the front end's pacing.
  ClickAt("MenuCanvas/DisplayPanel/NextFrameRateCap");
  EXPECT_EQ(app_.FrameRateCap(), 30);
  ClickAt("MenuCanvas/DisplayPanel/ToggleVsync");
  EXPECT_EQ(PreferencesStore::Shared().GetInt(DeviceOptions::kVsyncKey, -1), 0);
}

}  // namespace
}  // namespace sf::test
