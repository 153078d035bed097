/*
 * Checks how a controller picks one of several launchers, switches between them and fires the one
 * in hand. The fixture hangs three launchers below a car, and the controller collects them into a
 * list whose index is the current weapon. Firing goes through the controller to the launcher at
 * that index, and each launcher's shot count tells which one answered. The index can be written
 * directly, so it may be out of range and must be checked at the moment of firing.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class WeaponControllerTest : public test::WorldTest {
protected:
  // A flying car with guns, rockets and a bomb bay under a "Weapons" child, in that order.
  WeaponControllerTest() {
    round = world->CreateTemplate("Round");
    round->AddComponent<Projectile>()->speed = 0.f;
    car = world->Create("FlyCar");
    GameObject* weapons = world->Create("Weapons", car);
    // The order of creation is the order in the controller's list, so "Guns" is index 0 and
    // "Bombs" index 2.
    for (const char* n : {"Guns", "Rockets", "Bombs"}) {
      WeaponLauncher* l = world->Create(n, weapons)->AddComponent<WeaponLauncher>();
      l->projectileTemplate = round;
      // Endless ammunition and no pacing mean that a refused shot comes from the choice of weapon
      // and not from a limit of the launcher.
      l->infiniteAmmo = true;
      l->fireRate = 0.f;
    }
    // Added last, when the launchers already exist: the first test expects all three in the list
    // before a frame has run.
    controller = car->AddComponent<WeaponController>();
  }
  WeaponLauncher* Launcher(int i) const { return controller->launchers[static_cast<size_t>(i)].get(); }
  GameObject* round = nullptr;
  GameObject* car = nullptr;
  WeaponController* controller = nullptr;
};

TEST_F(WeaponControllerTest, FindsItsLaunchersAndCyclesThroughThem) {
  ASSERT_EQ(controller->weaponCount(), 3);
  EXPECT_EQ(Launcher(0)->name(), "Guns");
  EXPECT_EQ(Launcher(2)->name(), "Bombs");
  Run();
  EXPECT_TRUE(Launcher(0)->active);
  EXPECT_FALSE(Launcher(1)->active);

  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    controller->NextWeapon();
    seen.push_back(controller->CurrentWeapon);
  }
  // Starting from 0, the index goes to 1 and 2, wraps to 0 and reaches 1 again. The active flags
  // follow without another frame.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_TRUE(Launcher(1)->active);
  EXPECT_FALSE(Launcher(0)->active);
  EXPECT_FALSE(Launcher(2)->active);
}

TEST_F(WeaponControllerTest, FiresOnlyTheCurrentWeaponEvenRightAfterASwitch) {
  Run();
  ASSERT_TRUE(controller->Fire());
  controller->CurrentWeapon = 2;  // set directly, as the weapon-switch button does
  ASSERT_TRUE(controller->Fire()) << "the new index counts at once, not from the next frame";
  EXPECT_EQ(Launcher(0)->shotsFired(), 1);
  EXPECT_EQ(Launcher(1)->shotsFired(), 0);
  EXPECT_EQ(Launcher(2)->shotsFired(), 1);

  // Covers an index below the list, one just past its end, and one far beyond it.
  for (int bad : {-1, 3, 7}) {
    controller->CurrentWeapon = bad;
    EXPECT_FALSE(controller->Fire()) << "index " << bad;
    EXPECT_EQ(controller->GetCurrentWeapon(), nullptr);
    Run();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Launcher(i)->active) << "no weapon in hand at index " << bad;
  }
  controller->CurrentWeapon = -1;
  // Stepping on from -1 must land on 0, the first weapon, so an empty hand can be left again.
  controller->NextWeapon();
  EXPECT_EQ(controller->CurrentWeapon, 0);

  // The index still points at slot 0 after its launcher is destroyed, so firing has to cope with a
  // dead reference in a valid slot.
  Destroy(Launcher(0)->gameObject());
  Run();
  EXPECT_FALSE(controller->Fire()) << "a removed launcher fires nothing";
}

TEST_F(WeaponControllerTest, CopiesOfTheRigKeepTheirOwnLaunchersAndTags) {
  controller->targetTags = {"FlyEnemy"};
  GameObject* tmpl = world->CreateTemplate("FlyCarTemplate");
  WeaponLauncher* l = world->Create("Gun", tmpl)->AddComponent<WeaponLauncher>();
  l->projectileTemplate = round;
  WeaponController* wc = tmpl->AddComponent<WeaponController>();
  // The list is filled by hand here; the copy must end up with one launcher and not list it twice.
  wc->launchers.emplace_back(l);
  wc->targetTags = {"RoboEnemy"};

  GameObject* copy = Instantiate(tmpl, Vec3(0.f), math::Identity());
  Run();
  WeaponController* cc = copy->GetComponent<WeaponController>();
  ASSERT_EQ(cc->weaponCount(), 1);
  EXPECT_NE(cc->launchers[0].get(), l) << "the copy's list points at the copy's launcher";
  EXPECT_TRUE(cc->launchers[0]->transform()->IsChildOf(copy->transform()));
  EXPECT_EQ(cc->launchers[0]->targetTags, (std::vector<std::string>{"RoboEnemy"}));
  // The car's own launchers keep the tags of their controller, which shows that the two rigs do
  // not share a list.
  EXPECT_EQ(Launcher(1)->targetTags, (std::vector<std::string>{"FlyEnemy"}));
}

}  // namespace
}  // namespace sf
