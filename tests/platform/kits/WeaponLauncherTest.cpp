#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/DamageBase.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class WeaponLauncherTest : public test::WorldTest {
protected:
  WeaponLauncherTest() {
    bullet = world->CreateTemplate("Bullet");
    bullet->AddComponent<Projectile>()->speed = 0.f;  // stays at the muzzle: easy to count
    bullet->AddComponent<DamageBase>();
    rig = world->Create("Rig");
    GameObject* gun = world->Create("Gun", rig);
    gun->transform()->setLocalPosition({0.f, 1.f, 2.f});
    launcher = gun->AddComponent<WeaponLauncher>();
    launcher->projectileTemplate = bullet;
    launcher->active = true;
  }
  int Bullets() const { return static_cast<int>(world->FindObjectsOfType<Projectile>().size()); }
  /// Frames of 1/60 s, asking for a shot at the end of each; returns the shots that left.
  int HoldTrigger(int frames) {
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
      Run();
      shots += launcher->Shoot();
    }
    return shots;
  }
  GameObject* bullet = nullptr;
  GameObject* rig = nullptr;
  WeaponLauncher* launcher = nullptr;
};

TEST_F(WeaponLauncherTest, FireRateLimitsShotsPerSecond) {
  launcher->infiniteAmmo = true;
  struct Case { float rate; int frames; int shots; };
  for (const Case c : {Case{10.f, 60, 10}, Case{4.f, 60, 4}, Case{60.f, 30, 30}, Case{0.5f, 150, 2}}) {
    launcher->fireRate = c.rate;
    Run(200);  // let any earlier pacing run out
    EXPECT_EQ(HoldTrigger(c.frames), c.shots) << "fire rate " << c.rate;
  }
}

TEST_F(WeaponLauncherTest, MagazineRunsDryThenReloads) {
  launcher->fireRate = 0.f;  // no pacing: one shot per request
  launcher->ammoMax = 3;
  launcher->ammo = -1;
  launcher->reloadTime = 1.f;
  Run();
  EXPECT_EQ(launcher->ammo, 3) << "starts with a full magazine";
  EXPECT_EQ(HoldTrigger(5), 3);
  EXPECT_EQ(launcher->ammo, 0);
  EXPECT_TRUE(launcher->isReloading());

  Time::setTimeScale(0.f);
  Run(120);
  EXPECT_TRUE(launcher->isReloading()) << "a frozen game does not reload";
  EXPECT_FALSE(launcher->Shoot());
  Time::setTimeScale(1.f);

  EXPECT_EQ(HoldTrigger(50), 0) << "still reloading after 55 of 60 frames";
  EXPECT_GT(launcher->reloadProgress(), 0.8f);
  EXPECT_EQ(HoldTrigger(10), 3) << "full again after the reload time";
  EXPECT_EQ(launcher->shotsFired(), 6);
  EXPECT_EQ(Bullets(), 6);
}

TEST_F(WeaponLauncherTest, ManualReloadRefillsAPartMagazine) {
  launcher->fireRate = 0.f;
  launcher->ammoMax = 10;
  launcher->ammo = -1;
  launcher->reloadTime = 0.5f;
  Run();
  HoldTrigger(4);
  EXPECT_EQ(launcher->ammo, 6);
  launcher->Reload();
  EXPECT_TRUE(launcher->isReloading());
  EXPECT_EQ(HoldTrigger(29), 0);
  Run(2);
  EXPECT_EQ(launcher->ammo, 10);
  launcher->infiniteAmmo = true;
  EXPECT_EQ(HoldTrigger(20), 20);
  EXPECT_EQ(launcher->ammo, 10) << "infinite ammunition takes nothing from the magazine";
}

TEST_F(WeaponLauncherTest, NothingLeavesAnInactiveEmptyHandedOrFrozenLauncher) {
  launcher->infiniteAmmo = true;
  launcher->active = false;
  EXPECT_EQ(HoldTrigger(10), 0) << "not the weapon in hand";
  launcher->active = true;
  Time::setTimeScale(0.f);
  EXPECT_EQ(HoldTrigger(10), 0) << "game frozen";
  Time::setTimeScale(1.f);
  launcher->projectileTemplate = nullptr;
  EXPECT_EQ(HoldTrigger(3), 0);
  EXPECT_TRUE(Debug::Contains("has no projectile template"));
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(WeaponLauncherTest, ShotsLeaveTheMuzzleWithOwnerTagsAndSpread) {
  launcher->infiniteAmmo = true;
  launcher->fireRate = 0.f;
  launcher->targetTags = {"RoboEnemy", "FlyEnemy"};
  launcher->projectilesPerShot = 5;
  launcher->spread = 4.f;
  rig->transform()->setEulerAngles({0.f, 90.f, 0.f});  // the rig faces +X
  Run();
  ASSERT_TRUE(launcher->Shoot());
  const auto shots = world->FindObjectsOfType<Projectile>();
  ASSERT_EQ(shots.size(), 5u);
  for (Projectile* p : shots) {
    EXPECT_EQ(p->owner.get(), rig) << "the owner is the root of the rig by default";
    DamageBase* d = p->gameObject()->GetComponent<DamageBase>();
    EXPECT_EQ(d->owner.get(), rig);
    EXPECT_EQ(d->targetTags, (std::vector<std::string>{"RoboEnemy", "FlyEnemy"}));
    const Vec3 pos = p->transform()->position();
    EXPECT_NEAR(pos.x, 2.f, 1e-4f);
    EXPECT_NEAR(pos.y, 1.f, 1e-4f);
    const float off = std::acos(math::Clamp(glm::dot(p->transform()->forward(), Vec3(1.f, 0.f, 0.f)), -1.f, 1.f)) *
                      math::kRad2Deg;
    EXPECT_LE(off, 4.01f) << "within the spread of the muzzle's forward";
  }
  EXPECT_NE(shots[0]->transform()->forward(), shots[1]->transform()->forward()) << "spread varies";

  GameObject* other = world->Create("Pilot");
  launcher->owner = other;
  launcher->projectilesPerShot = 1;
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_EQ(launcher->lastProjectile()->GetComponent<Projectile>()->owner.get(), other);
}

TEST_F(WeaponLauncherTest, MuzzleEffectAndCrosshairFollowTheLauncher) {
  GameObject* flash = world->CreateTemplate("Flash");
  launcher->muzzleEffect = flash;
  launcher->muzzleEffectLifetime = 0.2f;
  GameObject* cross = world->Create("Crosshair");
  cross->SetActive(false);
  launcher->crosshair = cross;
  launcher->showCrosshair = true;
  launcher->infiniteAmmo = true;
  Run();
  EXPECT_TRUE(cross->activeSelf()) << "shown while active with showCrosshair";
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_NE(world->Find("Flash(Clone)"), nullptr);
  Run(13);
  EXPECT_EQ(world->Find("Flash(Clone)"), nullptr) << "the flash is gone after its lifetime";
  launcher->active = false;
  Run();
  EXPECT_FALSE(cross->activeSelf());
}

}  // namespace
}  // namespace sf
