#pragma once
// The game's real scenes in a real window (under Xvfb), driven through SDL's event queue the way
// a player drives them: keys, mouse moves and clicks. Every frame runs as the desktop front end
// runs it: events, pointer, world step, drawing. The window is the design frame one to one, so
// window pixels are design pixels. Starts on the default start (build index 0) and waits for the
// main menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/DesktopInputSource.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/Window.h"
#include "platform/core/Application.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/GameSceneTest.h"

namespace sf::test {

class MenuWindowTest : public GameSceneTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under Xvfb";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    desktop::DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options));
    Application::SetHeadless(false);
    source_ = std::make_unique<app::DesktopInputSource>(app_.Input(), *world);
    Input::AddSource(source_.get());
    // No ad fills: an interstitial would cover the menus and hold their keys and clicks while a
    // test presses on at fixed frames (the ads have tests of their own).
    LoadSceneDeployment(SHIFTFORM_SOURCE_DIR "/data/ads-never.json");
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
  /// Presses and releases one key.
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
  /// Moves the mouse to (x, y) and clicks the left button there.
  void ClickPoint(int x, int y) {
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
  /// Where the control at `path` is drawn, when the player can reach it (fails otherwise).
  DesignRect ReachableRect(const std::string& path) {
    GameObject* o = world->Find(path);
    EXPECT_NE(o, nullptr) << path;
    DesignRect rect{};
    for (const ReachableControl& r : UiSystem::Of(*world).ReachableControls())
      if (r.control->gameObject() == o) rect = r.rect;
    EXPECT_GT(rect.width, 0.f) << path << " cannot be reached";
    return rect;
  }
  /// A left click at the centre of the UI object at `path`.
  void ClickAt(const std::string& path) {
    const DesignRect rect = ReachableRect(path);
    if (rect.width <= 0.f) return;
    ClickPoint(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2));
  }
  bool Shown(const std::string& path) const {
    GameObject* o = world->Find(path);
    return o && o->activeInHierarchy();
  }
  /// The last frame drawn, also saved under `name` in $SHIFTFORM_SHOT_DIR when that is set (how
  /// the README's pictures are made).
  const desktop::ImagePixels& Keep(const std::string& name) const {
    if (const char* dir = std::getenv("SHIFTFORM_SHOT_DIR")) desktop::ImageFile::SavePng(std::string(dir) + "/" + name, last_);
    return last_;
  }

  desktop::DesktopApp app_;
  std::unique_ptr<app::DesktopInputSource> source_;
  desktop::ImagePixels last_;
};

}  // namespace sf::test
