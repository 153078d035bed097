// The front door in a real window (under Xvfb), driven through SDL's event queue the way a player
// drives it: once with the keyboard alone, once with the mouse alone. Every frame runs as the
// desktop front end runs it: events, pointer, world step, drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/DesktopInputSource.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/Window.h"
#include "platform/core/Application.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/GameSceneTest.h"

namespace sf::test {
namespace {

class MainMenuWindowTest : public GameSceneTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under Xvfb";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    desktop::DesktopOptions options;
    options.width = 1280;  // the design frame one to one: window pixels are design pixels
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options));
    Application::SetHeadless(false);
    source_ = std::make_unique<app::DesktopInputSource>(app_.Input(), *world);
    Input::AddSource(source_.get());
    const SceneInfo* first = World::FindScene(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world->LoadSceneNow(first->name));
    Frames(130);
    ASSERT_EQ(world->activeSceneName(), "MainMenu");
  }
  void TearDown() override {
    if (source_) Input::RemoveSource(source_.get());
    Application::SetHeadless(true);
    world.reset();
    app_.Close();
  }
  void Frames(int n) {
    for (int i = 0; i < n && !Application::quitRequested(); ++i) {
      app_.PollEvents();
      const PointerInput pointer = app_.Input().ToPointer();
      world->Step(1.f / 60.f, [&] {
        UiSystem::Of(*world).ProcessPointer(pointer);
        UiDrawList ui;
        UiSystem::Of(*world).BuildDrawList(ui);
        app_.Draw(RenderFrameBuilder::Build(*world), ui);
        last_ = app_.ReadPixels();
      });
      app_.Present();
    }
  }
  void Key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app_.GetWindow().Handle());
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
    Frames(2);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frames(2);
  }
  /// A left click at the centre of the UI object at `path` (design pixels are window pixels).
  void ClickAt(const std::string& path) {
    GameObject* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    DesignRect rect{};
    for (const ReachableControl& r : UiSystem::Of(*world).ReachableControls())
      if (r.control->gameObject() == o) rect = r.rect;
    ASSERT_GT(rect.width, 0.f) << path << " cannot be reached";
    const int x = static_cast<int>(rect.x + rect.width / 2), y = static_cast<int>(rect.y + rect.height / 2);
    const Uint32 id = SDL_GetWindowID(app_.GetWindow().Handle());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    Frames(1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event b{};
      b.type = type;
      b.button.windowID = id;
      b.button.button = SDL_BUTTON_LEFT;
      b.button.x = x;
      b.button.y = y;
      SDL_PushEvent(&b);
      Frames(2);
    }
  }
  bool Shown(const std::string& path) const {
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  void Keep(const std::string& name) const {
    if (const char* dir = std::getenv("SHIFTFORM_SHOT_DIR")) desktop::ImageFile::SavePng(std::string(dir) + "/" + name, last_);
  }

  desktop::DesktopApp app_;
  std::unique_ptr<app::DesktopInputSource> source_;
  desktop::ImagePixels last_;
};

TEST_F(MainMenuWindowTest, KeyboardAloneAcceptsTheNoticeVisitsTheHelpAndQuits) {
  EXPECT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);
  Key(SDL_SCANCODE_DOWN);
  Key(SDL_SCANCODE_DOWN);  // Play, Store, Help
  Keep("menu-keyboard-focus.png");
  // The focus outline is drawn in gold just outside the Help button (design 470..810 x 390..454).
  const auto edge = last_.At(640, 390 - 2);
  EXPECT_GT(edge.x, 200);
  EXPECT_GT(edge.y, 150);
  EXPECT_LT(edge.z, 120);
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RIGHT);
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel/Help_Fly"));
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown("MenuCanvas/exit_Panel"));
  EXPECT_FALSE(Application::quitRequested());
  Key(SDL_SCANCODE_DOWN);  // from the first control of the pop-up down to Yes
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuWindowTest, MouseAloneAcceptsTheNoticeVisitsTheHelpAndQuits) {
  ClickAt("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  EXPECT_EQ(PreferencesStore::Shared().GetInt("PrivacyPanel"), 1);
  Keep("menu-mouse.png");
  ClickAt("MenuCanvas/MainMenu/btn_help");
  ASSERT_TRUE(Shown("MenuCanvas/helpScreenPanel"));
  ClickAt("MenuCanvas/helpScreenPanel/btnHelp_Car");
  EXPECT_TRUE(Shown("MenuCanvas/helpScreenPanel/Help_Car"));
  Keep("help-car.png");
  ClickAt("MenuCanvas/helpScreenPanel/help_Back");
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  ClickAt("MenuCanvas/MainMenu/btn_Exit");
  ASSERT_TRUE(Shown("MenuCanvas/exit_Panel"));
  Keep("exit.png");
  ClickAt("MenuCanvas/exit_Panel/Card/btn_Exit_No");
  EXPECT_FALSE(Shown("MenuCanvas/exit_Panel"));
  ClickAt("MenuCanvas/MainMenu/btn_Exit");
  ClickAt("MenuCanvas/exit_Panel/Card/btn_Exit_Yes");
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace sf::test
