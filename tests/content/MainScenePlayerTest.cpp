// The player's forms in the real gameplay scene, the way the desktop plays them: the robot's
// mouse-look camera and weapons, the flying car's guns, camera views on C and the coins it picks up.
#include "content/MainScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "platform/kits/FlightModel.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/render/Camera.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class MainScenePlayerTest : public test::GameSceneTest {
protected:
  // Level 1 of the challenge with player `rig`, past the briefing.
  void Play(int rig) { PlayPastBriefing(2, 1, rig); }
  // Passing true includes launchers on inactive objects, so shots still count after a switch to
  // another weapon. The sum runs from the launchers' creation, not from the last call.
  static int Shots(GameObject* rig) {
    int n = 0;
    for (WeaponLauncher* l : rig->GetComponentsInChildren<WeaponLauncher>(true)) n += l->shotsFired();
    return n;
  }
};

TEST_F(MainScenePlayerTest, RobotLooksAroundWithTheMouseAndFiresItsWeapons) {
  Play(1);
  GameObject* robot = gm->TrasformerPlayers[0].get();
  auto* view = robot->GetComponent<HeroCamera>();
  auto* weapons = robot->GetComponent<HeroWeapon>();
  ASSERT_TRUE(view && weapons);
  EXPECT_TRUE(view->enabled());
  EXPECT_TRUE(weapons->enabled());
  EXPECT_GE(weapons->WeaponLists.size(), 2u) << "a gun in each hand";
  // Half a second without input, so the camera state is read on a robot that is standing still.
  Run(30);
  EXPECT_EQ(view->camState, CameraState::Orbit) << "a standing robot is orbited";

  Transform* cam = gm->TransformerCamera->transform();
  const float yaw0 = cam->eulerAngles().y;
  Input::SetAxis("Mouse X", 1.f);
  Run(10);
  Input::SetAxis("Mouse X", 0.f);
  // The wrap keeps the difference right when the turn crosses 0: from 355 to 5 degrees the plain
  // difference is -350, wrapped it is 10. The expected turn is ten frames of full axis, each
  // adding xSpeed * 0.02 degrees.
  EXPECT_NEAR(math::WrapAngle180(cam->eulerAngles().y - yaw0), 10.f * view->xSpeed * 0.02f, 0.5f);

  Press(KeyCode::Alpha1);
  EXPECT_EQ(view->camState, CameraState::Orbit) << "standing: back to the orbit at once";
  EXPECT_FLOAT_EQ(gm->TransformerCamera->GetComponent<Camera>()->fieldOfView, 80.f);

  Input::SetButton("Fire1", true);
  Run(60);
  Input::SetButton("Fire1", false);
  // The weapons need a frame to see the released button before their fire flag can be checked.
  Run(2);
  EXPECT_GT(Shots(robot), 3) << "a second of held fire";
  EXPECT_FALSE(weapons->fire);
  EXPECT_EQ(Errors(), "");
}

TEST_F(MainScenePlayerTest, FlyingCarFiresSwitchesViewsOnCAndCollectsCoins) {
  Play(1);
  Press(KeyCode::E);
  // The change takes time, and the FLY button belongs to the car's panel, so the car has to be
  // there before the click.
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(10);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  GameObject* fly = gm->CarFlying.get();
  ASSERT_NE(fly, nullptr);

  auto* views = gm->AirCamera->GetComponent<FlightView>();
  const int view0 = views->currentView;
  Press(KeyCode::C);
  // The modulo covers starting on the last view: with three views, index 2 is followed by 0.
  EXPECT_EQ(views->currentView, (view0 + 1) % static_cast<int>(views->views.size()));

  Input::SetButton("Fire1", true);
  Run(30);
  Input::SetButton("Fire1", false);
  EXPECT_GT(Shots(fly), 2);

  // After the pick-up these raw pointers may refer to destroyed objects, so only the size of the
  // list is used later. The coin under test is held in a Ref, which turns false once its object is
  // gone.
  const std::vector<GameObject*> coins = GameObject::FindGameObjectsWithTag("PickPoint");
  ASSERT_FALSE(coins.empty());
  Ref<GameObject> coin = coins.front();
  const int before = Preferences::Instance()->Coins();
  // Without this the car would fly on from the coin during the 20 frames that follow.
  fly->GetComponent<FlightModel>()->speed = 0.f;  // hover where it is put
  fly->transform()->setPosition(coin->transform()->position());
  Run(20);
  EXPECT_FALSE(coin) << "taken coins go";
  // The car is longer than the gap between two coins of a row: it may take a neighbour too.
  const int taken = static_cast<int>(coins.size() - GameObject::FindGameObjectsWithTag("PickPoint").size());
  EXPECT_GE(taken, 1);
  // The payment is tied to the number of coins that vanished: one taken adds 10, two add 20. A
  // coin paid twice, as by two colliders touching it, would break the equality.
  EXPECT_EQ(Preferences::Instance()->Coins(), before + 10 * taken) << "ten per coin, each paid once";
  EXPECT_EQ(Errors(), "");
}

}  // namespace
