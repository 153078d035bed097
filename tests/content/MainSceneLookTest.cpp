// The gameplay scene drawn by the desktop front end (under Xvfb): the robot, the car and the flying
// car each in the city with the HUD. With SHIFTFORM_SHOT_DIR set, the pictures are kept there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/ImageFile.h"
#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;
namespace fs = std::filesystem;

class MainSceneLookTest : public test::GameSceneTest {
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
  static size_t Colours(const desktop::ImagePixels& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 23)
      for (int x = 0; x < img.width; x += 29) {
        const auto p = img.At(x, y);
        colours.insert((p.x / 8) << 16 | (p.y / 8) << 8 | (p.z / 8));
      }
    return colours.size();
  }
  // The timer card of the HUD is a dark rounded panel at the top centre.
  static bool HudShown(const desktop::ImagePixels& img) {
    const auto card = img.At(570, 30);
    return card.x < 60 && card.y < 60 && card.z < 70;
  }

  desktop::DesktopApp app_;
};

TEST_F(MainSceneLookTest, RobotCarAndFlyingCarInTheCity) {
  Preferences* p = Preferences::Instance();
  p->SetGameMode(2);
  p->SetLevel(1);
  p->SetItemselected(1);
  PreferencesStore::Shared().SetInt("TutOnce", 1);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(90);
  const auto intro = Shot("level-intro.png");
  EXPECT_GT(Colours(intro), 60u) << "a city, not a flat picture";

  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Input::SetAxis("Vertical", 1.f);
  Run(40);
  Input::SetAxis("Vertical", 0.f);
  Run(40);
  const auto robot = Shot("level-robot.png");
  EXPECT_GT(Colours(robot), 60u);
  EXPECT_TRUE(HudShown(robot));
  const auto sky = robot.At(640, 150);
  EXPECT_GT(sky.z, sky.x) << "blue sky above the street";

  Input::SetKey(KeyCode::E, true);
  Run(1);
  Input::SetKey(KeyCode::E, false);
  Run(150);
  Input::SetAxis("Vertical", 1.f);
  Run(70);
  Input::SetAxis("Vertical", 0.f);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  const auto car = Shot("level-car.png");
  EXPECT_GT(Colours(car), 60u);
  EXPECT_TRUE(HudShown(car));

  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Input::SetAxis("Vertical", 1.f);
  Run(100);
  Input::SetAxis("Vertical", 0.f);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  const auto fly = Shot("level-flying.png");
  EXPECT_GT(Colours(fly), 60u);
  EXPECT_TRUE(HudShown(fly));
}

}  // namespace
