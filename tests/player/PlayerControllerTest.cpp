/*
 * Checks what PlayerController does in a frame: it turns input into flight commands, fires and
 * switches weapons, changes the camera view and collects coins. The fixture builds a car with a
 * flight model, two launchers and a camera view, and runs one frame so that the controller has
 * started before a test begins. Input is set first, then Run steps the world, and the results are
 * read from the flight model, the launchers, the view or Preferences. Coins are saved to disk, so
 * each test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/FlightModel.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "player/PlayerController.h"
#include "profile/Preferences.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class PlayerControllerTest : public test::WorldTest {
protected:
  PlayerControllerTest() {
    // mkdtemp replaces the X characters in place, so the path must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/sf-player-XXXXXX";
    dir_ = mkdtemp(tmpl);
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir_);
    // Dropping the old instance after the folder has changed makes the next use of Preferences
    // load from the new place, not keep the coins of an earlier test.
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(dir_ + "/prefs.db");

    round = world->CreateTemplate("Round");
    round->AddComponent<Projectile>()->speed = 0.f;
    GameObject* airCam = world->Create("AirCamera");
    airCam->AddComponent<Camera>();
    view = airCam->AddComponent<FlightView>();

    car = world->Create("FlyCar");
    car->setTag("FlyCar");
    car->transform()->setPosition({0.f, 20.f, 0.f});
    car->AddComponent<SphereCollider>()->radius = 1.f;
    flight = car->AddComponent<FlightModel>();
    flight->speed = 0.f;
    flight->directVelocity = true;  // as the rig was authored
    GameObject* guns = world->Create("Weapons", car);
    for (const char* n : {"Guns", "Rockets"}) {
      auto* l = world->Create(n, guns)->AddComponent<WeaponLauncher>();
      l->projectileTemplate = round;
      l->infiniteAmmo = true;
      l->fireRate = 0.f;
    }
    weapons = guns->AddComponent<WeaponController>();
    flight->weaponController = weapons;
    pc = car->AddComponent<PlayerController>();
    // The first frame runs start, which looks up the view and remembers the model's
    // directVelocity; the tests rely on both.
    Run();
  }
  ~PlayerControllerTest() override {
    // The world goes first, while its components can still reach the preferences. The store is let
    // go before its folder is deleted, and the earlier data folder is back in place for later
    // tests.
    world.reset();
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    DataFolders::Init(oldData_);
    std::error_code ec;
    // The error code version does not throw on a file system error, which matters inside a
    // destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  // Makes a trigger box one unit wide. The tag decides whether touching it pays, so the same
  // helper also builds volumes that must pay nothing.
  GameObject* Coin(const char* tag, Vec3 pos) {
    GameObject* c = world->Create("Coin");
    c->setTag(tag);
    c->transform()->setPosition(pos);
    auto* box = c->AddComponent<BoxCollider>();
    box->size = {1.f, 1.f, 1.f};
    box->isTrigger = true;
    return c;
  }
  // Jumps instead of flying, then runs one frame so that physics can report the new overlap. The
  // car's sphere has radius 1 and a coin reaches 0.5 from its centre, so they touch when less than
  // 1.5 apart along one axis.
  void FlyTo(Vec3 p) {
    car->transform()->setPosition(p);
    Run();
  }
  int Shots(int i) const { return weapons->launchers[static_cast<size_t>(i)]->shotsFired(); }

  std::string dir_, oldData_;
  GameObject* round = nullptr;
  FlightView* view = nullptr;
  GameObject* car = nullptr;
  FlightModel* flight = nullptr;
  WeaponController* weapons = nullptr;
  PlayerController* pc = nullptr;
};

// The flight model flies by its commands at its own next update, which comes before the
// controller's in a frame: what is pending after a frame is what the controller sent in it.
TEST_F(PlayerControllerTest, SendsTheAxisTurnAndSpeedCommandsOfTheFrame) {
  struct Case {
    bool simple;
    float mouseX, mouseY, horizontal, vertical;
    int turns;
    float turnSum;
    bool directVelocity;
  };
  // Mouse X is scaled by a quarter for the axis command but not for the turn. In the last row the
  // axis gets 0.6 * 0.25 = 0.15, while the two turn commands add up to -0.2 + 0.6 = 0.4.
  const Case cases[] = {
      {false, 1.f, 0.5f, 0.f, 0.f, 1, 0.f, true},
      {false, -0.4f, -1.f, 0.7f, 1.f, 1, 0.7f, true},
      {true, 1.f, 0.5f, 0.f, 0.f, 2, 1.f, false},     // "Mouse X" also turns: two turn commands
      {true, 0.6f, 0.f, -0.2f, -1.f, 2, 0.4f, false},
  };
  for (const Case& c : cases) {
    pc->SimpleControl = c.simple;
    Input::SetAxis("Mouse X", c.mouseX);
    Input::SetAxis("Mouse Y", c.mouseY);
    Input::SetAxis("Horizontal", c.horizontal);
    Input::SetAxis("Vertical", c.vertical);
    Run();
    const FlightCommands& sent = flight->commands();
    EXPECT_EQ(sent.axisCount, 1);
    EXPECT_FLOAT_EQ(sent.axis.x, c.mouseX * 0.25f);
    EXPECT_FLOAT_EQ(sent.axis.y, c.mouseY);
    EXPECT_EQ(sent.turnCount, c.turns);
    EXPECT_FLOAT_EQ(sent.turn, c.turnSum);
    EXPECT_EQ(sent.speedCount, 1);
    EXPECT_FLOAT_EQ(sent.speed, c.vertical);
    EXPECT_EQ(flight->simpleControl, c.simple);
    EXPECT_EQ(flight->directVelocity, c.directVelocity) << "simple " << c.simple;
  }
}

TEST_F(PlayerControllerTest, LeavingSimpleControlRestoresTheDirectVelocityTheModelHadAtStart) {
  for (bool authored : {true, false}) {
    // Start has already run in the fixture, so the model's flag and the remembered value are set
    // together by hand.
    flight->directVelocity = authored;
    pc->directVelBack = authored;  // as taken at start
    pc->SimpleControl = true;
    // Several frames pass so that a controller which took the value again while the flag is forced
    // off would lose the true one and fail below.
    Run(3);
    ASSERT_FALSE(flight->directVelocity);
    pc->SimpleControl = false;
    Run();
    EXPECT_EQ(flight->directVelocity, authored);
  }
  // A copy made while the model's flag is off takes "off" at its own start, whatever the
  // original remembered.
  pc->Active = false;
  // The original is inactive so that it leaves the model's flag alone. Its remembered value is
  // true while the model says false, so the copy can only end with false by reading the model at
  // its own start.
  pc->directVelBack = true;
  flight->directVelocity = false;
  PlayerController* copy = world->Instantiate(car)->GetComponent<PlayerController>();
  Run();
  EXPECT_FALSE(copy->directVelBack);
}

TEST_F(PlayerControllerTest, HeldFireShootsEveryFrameAndFire2SwitchesOncePerPress) {
  Input::SetButton("Fire1", true);
  // The controller passes a held button on in the same frame, so five frames give five shots.
  Run(5);
  EXPECT_EQ(Shots(0), 5);
  Input::SetButton("Fire1", false);
  Input::SetButton("Fire2", true);
  Run(6);
  EXPECT_EQ(weapons->CurrentWeapon, 1) << "held over six frames: one switch";
  // A frame with the button up is needed before the next press can count as new.
  Input::SetButton("Fire2", false);
  Run();
  Input::SetButton("Fire2", true);
  Run();
  EXPECT_EQ(weapons->CurrentWeapon, 0) << "a second press goes round to the first";
  EXPECT_EQ(Shots(0), 5);
}

TEST_F(PlayerControllerTest, CSwitchesTheFlightViewOncePerPress) {
  ASSERT_EQ(pc->View.get(), view);
  // Four held frames move the view by one step, from 0 to 1; after a release the second press
  // moves it to 2.
  Input::SetKey(KeyCode::C, true);
  Run(4);
  EXPECT_EQ(view->currentView, 1);
  Input::SetKey(KeyCode::C, false);
  Run();
  Input::SetKey(KeyCode::C, true);
  Run();
  EXPECT_EQ(view->currentView, 2);
}

TEST_F(PlayerControllerTest, FindsAFlightViewThatIsStillSwitchedOff) {
  // The view is off before the copy starts, so the search at start has to include inactive
  // objects.
  view->gameObject()->SetActive(false);
  GameObject* copy = world->Instantiate(car);
  Run();
  EXPECT_EQ(copy->GetComponent<PlayerController>()->View.get(), view);
}

TEST_F(PlayerControllerTest, InactiveOrWithoutAFlightModelItSendsNothing) {
  pc->Active = false;
  Input::SetAxis("Vertical", 1.f);
  Input::SetButton("Fire1", true);
  Run(3);
  EXPECT_EQ(flight->commands().speedCount, 0);
  EXPECT_EQ(Shots(0), 0);

  GameObject* bare = world->Create("BareCar");
  bare->AddComponent<PlayerController>();
  // The fixture's controller is still inactive, so only the bare car could react to the key, and
  // the view must stay at 0.
  Input::SetKey(KeyCode::C, true);
  Run(3);  // no flight model: nothing happens, nothing breaks
  EXPECT_EQ(view->currentView, 0);
}

TEST_F(PlayerControllerTest, ACoinPaysTenSavedAtOnceAndGoesAFifthOfASecondLater) {
  Preferences::Instance()->SetCoins(120);
  GameObject* coin = Coin("PickPoint", {0.f, 0.f, 50.f});
  // The Ref turns false once the object is destroyed, whereas the plain pointer would be left
  // dangling.
  Ref<GameObject> coinRef = coin;
  FlyTo({0.f, 0.f, 50.f});
  EXPECT_EQ(Preferences::Instance()->Coins(), 130);
  // A second store opened on the same file sees what has been written to disk, not what
  // Preferences holds in memory.
  PreferencesStore disk;
  ASSERT_TRUE(disk.Open(dir_ + "/prefs.db"));
  EXPECT_EQ(disk.GetInt("coins"), 130) << "already in the database";
  disk.Close();

  // Ten frames are 0.167 s; the three after them bring it to about 0.217 s, just past the delay.
  Run(10);  // 1/6 s
  EXPECT_TRUE(coinRef) << "still there just before 0.2 s";
  Run(3);
  EXPECT_FALSE(coinRef) << "gone after 0.2 s";
}

TEST_F(PlayerControllerTest, ACoinPaysOnceEvenWhenTouchedAgainBeforeItIsGone) {
  Preferences::Instance()->SetCoins(0);
  Coin("PickPoint", {0.f, 0.f, 50.f});
  FlyTo({0.f, 0.f, 50.f});
  // Leaving and coming back takes two frames, well inside the 0.2 s the coin still exists, so the
  // second touch meets the same coin.
  FlyTo({0.f, 10.f, 50.f});
  FlyTo({0.f, 0.f, 50.f});
  Run(20);
  EXPECT_EQ(Preferences::Instance()->Coins(), 10);

  Coin("PickPoint", {30.f, 0.f, 0.f});
  Coin("PickPoint", {30.f, 0.f, 0.5f});  // two coins touched at once: both pay
  // The car stops midway, a quarter unit from each centre. Being paid once is a rule per coin, not
  // per moment, so the total goes from 10 to 30.
  FlyTo({30.f, 0.f, 0.25f});
  EXPECT_EQ(Preferences::Instance()->Coins(), 30);
}

TEST_F(PlayerControllerTest, ACarOfSeveralCollidersTouchingACoinWithAllOfThemIsPaidOnce) {
  // The flying car's hull and wings are two colliders of one body; both reach the coin in the
  // same step, once with a moving body and once with a kinematic one.
  for (bool kinematic : {false, true}) {
    GameObject* flyer = world->Create("Flyer");
    flyer->transform()->setPosition({-40.f, 0.f, 0.f});
    auto* body = flyer->AddComponent<Rigidbody>();
    // Without this the moving body would fall away from the height of the coin.
    body->useGravity = false;
    body->isKinematic = kinematic;
    flyer->AddComponent<BoxCollider>()->size = {2.f, 0.8f, 5.f};
    auto* wings = flyer->AddComponent<BoxCollider>();
    wings->size = {6.f, 0.2f, 1.5f};
    flyer->AddComponent<FlightModel>()->speed = 0.f;
    flyer->AddComponent<PlayerController>();
    Preferences::Instance()->SetCoins(0);
    Coin("PickPoint", {-40.f, 0.f, 40.f});
    // The flyer starts 40 units short of the coin, so its controller is running before the first
    // touch.
    Run();
    flyer->transform()->setPosition({-40.f, 0.f, 40.f});
    Run(3);
    EXPECT_EQ(Preferences::Instance()->Coins(), 10) << "kinematic " << kinematic;
    Destroy(flyer);
    // Waits until the paid coin is gone, since the next round puts a new one in the same place.
    Run(20);
  }
}

TEST_F(PlayerControllerTest, OtherVolumesPayNothingAndStay) {
  Preferences::Instance()->SetCoins(5);
  Ref<GameObject> water = Coin("waterplane", {0.f, 0.f, 50.f});
  Ref<GameObject> plain = Coin("Untagged", {0.f, 0.f, 52.f});
  // At z 51 the car is one unit from both centres and overlaps both boxes, so an unpaid volume was
  // really touched.
  FlyTo({0.f, 0.f, 51.f});
  // Half a second is longer than the delay after which a coin disappears, so a wrongly collected
  // volume would be gone by now.
  Run(30);
  EXPECT_EQ(Preferences::Instance()->Coins(), 5);
  EXPECT_TRUE(water);
  EXPECT_TRUE(plain);
}

}  // namespace
