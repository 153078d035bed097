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
#include "support/SceneLookTest.h"

namespace {

using namespace sf;
namespace fs = std::filesystem;

using MainSceneLookTest = test::SceneLookTest;

// One continuous run: each form is reached from the one before it, so a step that fails would
// leave the later pictures showing the wrong form. That is why the clicks and form checks are
// ASSERTs, while the picture checks are EXPECTs.
TEST_F(MainSceneLookTest, RobotCarAndFlyingCarInTheCity) {
  StoreProfile(2, 1, 1);
  ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
  Run(90);
  // Taken before the briefing's button is clicked, so HudShown is not asked of this picture.
  const auto intro = Shot("level-intro.png");
  EXPECT_GT(Colours(intro), 60u) << "a city, not a flat picture";

  ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
  Input::SetAxis("Vertical", 1.f);
  Run(40);
  Input::SetAxis("Vertical", 0.f);
  // Frames without input between releasing the stick and taking the picture.
  Run(40);
  const auto robot = Shot("level-robot.png");
  EXPECT_GT(Colours(robot), 60u);
  EXPECT_TRUE(HudShown(robot));
  // A pixel high in the picture; z is its blue part and x its red part.
  const auto sky = robot.At(640, 150);
  EXPECT_GT(sky.z, sky.x) << "blue sky above the street";

  Input::SetKey(KeyCode::E, true);
  // The key is down for a single frame, and the 150 frames after it leave time for the change into
  // the car.
  Run(1);
  Input::SetKey(KeyCode::E, false);
  Run(150);
  Input::SetAxis("Vertical", 1.f);
  Run(70);
  Input::SetAxis("Vertical", 0.f);
  // Checked before the picture is taken, so a failed change is reported as such and not as an odd
  // picture.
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
