// The way from the main menu into a level played in a real window (under Xvfb): once with the
// keyboard alone (Tab to a control, Enter to press it, Escape for Back) and once with the mouse
// alone (SDL mouse events at the buttons' places). Both start on a fresh profile.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/DesktopInputSource.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "app/desktop/Window.h"
#include "frontend/ItemSelectionMain.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

std::string PathOf(const GameObject* o) {
  std::string path;
  for (; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
    path = o->name() + (path.empty() ? "" : "/" + path);
  return path;
}

class SelectionWindowTest : public test::GameSceneTest {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    DeploymentSettings::Load(SHIFTFORM_SOURCE_DIR "/tests/frontend/rewarded-videos.json");
    desktop::DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(app_.Open(options)) << "cannot open a window on DISPLAY=" << std::getenv("DISPLAY");
    world = std::make_unique<World>();
    source_ = std::make_unique<app::DesktopInputSource>(app_.Input(), *world);
    Input::AddSource(source_.get());
    ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
    Frames(3);
  }
  void TearDown() override {
    if (source_) Input::RemoveSource(source_.get());
    source_.reset();
    world.reset();
    app_.Close();
    DeploymentSettings::SetCurrent({});
  }

  void Frame() {
    app_.PollEvents();
    world->Step(1.f / 60.f, [&] {
      UiSystem::Of(*world).ProcessPointer(app_.Input().ToPointer());
      const RenderFrame frame = RenderFrameBuilder::Build(*world);
      UiDrawList ui;
      UiSystem::Of(*world).BuildDrawList(ui);
      app_.Draw(frame, ui);
    });
    app_.Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Shown(const std::string& path) const { return world->Find(path) != nullptr; }

  void Key(SDL_Scancode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(app_.GetWindow().Handle());
      e.key.keysym.scancode = key;
      e.key.keysym.sym = SDL_GetKeyFromScancode(key);
      SDL_PushEvent(&e);
      Frame();
    }
  }
  /// Tabs the focus round to the control at `path` and presses Enter.
  void PressWithKeyboard(const std::string& path) {
    for (int tabs = 0; tabs < 40; ++tabs) {
      Selectable* f = UiSystem::Of(*world).focused();
      if (f && PathOf(f->gameObject()) == path) {
        Key(SDL_SCANCODE_RETURN);
        Frame();
        return;
      }
      Key(SDL_SCANCODE_TAB);
    }
    ADD_FAILURE() << "the keyboard focus never reached " << path;
  }
  /// Moves the mouse over the control at `path` (at `across` of its width) and clicks it with the
  /// left button.
  void PressWithMouse(const std::string& path, float across = 0.5f) {
    GameObject* o = world->Find(path);
    ASSERT_NE(o, nullptr) << path;
    const DesignRect r = o->GetComponent<RectTransform>()->Rect();
    const int x = static_cast<int>(r.x + r.width * across), y = static_cast<int>(r.y + r.height * 0.5f);
    const Uint32 id = SDL_GetWindowID(app_.GetWindow().Handle());
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
      } else {
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      }
      SDL_PushEvent(&e);
      Frame();
    }
    Frame();
  }
  /// Saves what the window shows now; also into docs/ when SHIFTFORM_DOCS_SHOTS names the file's
  /// folder (how the README's pictures are made).
  desktop::ImagePixels Shot(const std::string& name) {
    const desktop::ImagePixels img = app_.ReadPixels();
    if (const char* docs = std::getenv("SHIFTFORM_DOCS_SHOTS"); docs && *docs)
      desktop::ImageFile::SavePng(std::string(docs) + "/" + name, img);
    return img;
  }
  void WaitForGameplay() {
    for (int f = 0; f < 60 * 9 && world->activeSceneName() != "Main_Scene 1"; ++f) Frame();
    ASSERT_EQ(world->activeSceneName(), "Main_Scene 1");
  }

  desktop::DesktopApp app_;
  std::unique_ptr<app::DesktopInputSource> source_;
};

TEST_F(SelectionWindowTest, TheKeyboardAloneLeadsFromTheMainMenuIntoALevel) {
  ASSERT_TRUE(Shown("MenuCanvas/Privacy_Panel"));
  PressWithKeyboard("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  PressWithKeyboard("MenuCanvas/MainMenu/btn_Play");
  ASSERT_TRUE(Shown("MenuCanvas/ItemSelection"));
  PressWithKeyboard("MenuCanvas/ItemSelection/btnNext");
  EXPECT_TRUE(Shown("MenuCanvas/ItemSelection/LockImage"));
  PressWithKeyboard("MenuCanvas/ItemSelection/btnPrev");
  Key(SDL_SCANCODE_ESCAPE);  // Back to the main menu
  EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
  PressWithKeyboard("MenuCanvas/MainMenu/btn_Play");
  PressWithKeyboard("MenuCanvas/ItemSelection/Btnplay");
  EXPECT_EQ(Preferences::Instance()->Itemselected(), 1);
  PressWithKeyboard("MenuCanvas/GameTypePanel/BtnChallengeMode");
  ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Shown("MenuCanvas/GameTypePanel"));
  PressWithKeyboard("MenuCanvas/GameTypePanel/BtnChallengeMode");
  PressWithKeyboard("MenuCanvas/levelSelectionPannel/myscroll/Content/Level1");
  EXPECT_TRUE(Shown("MenuCanvas/pleaseWaitPannel"));
  WaitForGameplay();
  EXPECT_EQ(Preferences::Instance()->Level(), 1);
  EXPECT_EQ(Preferences::Instance()->GameMode(), 2);
}

TEST_F(SelectionWindowTest, TheMouseAloneLeadsFromTheMainMenuIntoALevel) {
  PressWithMouse("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
  EXPECT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  PressWithMouse("MenuCanvas/MainMenu/btn_Play");
  ASSERT_TRUE(Shown("MenuCanvas/ItemSelection"));
  PressWithMouse("MenuCanvas/ItemSelection/btnPrev");
  EXPECT_EQ(ItemSelectionMain::Instance->current(), 10) << "back from the first rig to the last";
  PressWithMouse("MenuCanvas/ItemSelection/btnNext");
  EXPECT_EQ(ItemSelectionMain::Instance->current(), 0);
  PressWithMouse("MenuCanvas/ItemSelection/btnNext");
  Frames(30);
  // The showroom is drawn behind the screen: many colours where the rig and its car stand.
  const desktop::ImagePixels room = Shot("showroom.png");
  std::set<uint32_t> colours;
  for (int y = 250; y < 560; y += 11)
    for (int x = 300; x < 1000; x += 13) {
      const auto p = room.At(x, y);
      colours.insert(p.x << 16 | p.y << 8 | p.z);
    }
  EXPECT_GT(colours.size(), 40u) << "the showroom is not drawn behind the player selection";

  PressWithMouse("MenuCanvas/ItemSelection/btnPrev");
  PressWithMouse("MenuCanvas/ItemSelection/Btnplay");
  PressWithMouse("MenuCanvas/GameTypePanel/BtnChallengeMode");
  ASSERT_TRUE(Shown("MenuCanvas/levelSelectionPannel"));
  Frames(5);
  Shot("level-selection.png");
  // The number at the left of a locked row belongs to its lock too.
  PressWithMouse("MenuCanvas/levelSelectionPannel/myscroll/Content/Level3", 0.08f);
  EXPECT_TRUE(Shown("MenuCanvas/levelSelectionPannel/MessagePannel"));
  EXPECT_FALSE(Shown("MenuCanvas/pleaseWaitPannel")) << "a locked level does not start";
  PressWithMouse("MenuCanvas/levelSelectionPannel/myscroll/Content/Level1");
  EXPECT_TRUE(Shown("MenuCanvas/pleaseWaitPannel"));
  WaitForGameplay();
  EXPECT_EQ(Preferences::Instance()->Level(), 1);
  EXPECT_EQ(Preferences::Instance()->Itemselected(), 1);
}

}  // namespace
