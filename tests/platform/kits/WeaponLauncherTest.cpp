/*
 * Checks when a launcher lets a shot go and what it gives to the shot: pacing, magazine, reload,
 * aim, owner, tags, sound, crosshair and lock-on. The fixture mounts one launcher on a rig and
 * loads it with a bullet of zero speed, so fired shots stay countable at the muzzle. Tests set the
 * launcher's fields, run at least one frame so that it updates, and then call Shoot, whose result
 * tells whether a shot left. Time-based limits are expressed in frames of 1/60 s. What is shown on
 * screen is read from a freshly built render frame, not from the launcher.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/core/Time.h"
#include "platform/kits/DamageBase.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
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
    // With the rig at the origin and unturned, this is also the muzzle's world position, on which
    // many expected values below depend.
    gun->transform()->setLocalPosition({0.f, 1.f, 2.f});
    launcher = gun->AddComponent<WeaponLauncher>();
    launcher->projectileTemplate = bullet;
    launcher->active = true;
  }
  // Templates are not among the objects found, so an unfired launcher gives 0.
  int Bullets() const { return static_cast<int>(world->FindObjectsOfType<Projectile>().size()); }
  /// Frames of 1/60 s, asking for a shot at the end of each; returns the shots that left.
  int HoldTrigger(int frames) {
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
      // The frame runs before the request, so pacing and reload have advanced by one step when the
      // shot is asked for.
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
  // A shot leaves at the first request and then once per interval: 10 per second is every 6
  // frames, so 60 frames give 10. At 0.5 per second the interval is 120 frames, so 150 frames hold
  // the shots at 1 and 121.
  for (const Case c : {Case{10.f, 60, 10}, Case{4.f, 60, 4}, Case{60.f, 30, 30}, Case{0.5f, 150, 2}}) {
    launcher->fireRate = c.rate;
    // 200 frames are over 3 s, longer than the 2 s of the slowest rate, so a case never starts
    // inside the interval of the one before.
    Run(200);  // let any earlier pacing run out
    EXPECT_EQ(HoldTrigger(c.frames), c.shots) << "fire rate " << c.rate;
  }
}

TEST_F(WeaponLauncherTest, MagazineRunsDryThenReloads) {
  launcher->fireRate = 0.f;  // no pacing: one shot per request
  launcher->ammoMax = 3;
  // A negative count asks for a full magazine, which is filled by the first frame.
  launcher->ammo = -1;
  launcher->reloadTime = 1.f;
  Run();
  EXPECT_EQ(launcher->ammo, 3) << "starts with a full magazine";
  // Five requests meet three rounds; the last round starts the reload by itself.
  EXPECT_EQ(HoldTrigger(5), 3);
  EXPECT_EQ(launcher->ammo, 0);
  EXPECT_TRUE(launcher->isReloading());

  Time::setTimeScale(0.f);
  // These 120 frames would be 2 s, twice the reload time, if the game were not frozen.
  Run(120);
  EXPECT_TRUE(launcher->isReloading()) << "a frozen game does not reload";
  EXPECT_FALSE(launcher->Shoot());
  Time::setTimeScale(1.f);

  EXPECT_EQ(HoldTrigger(50), 0) << "still reloading after 55 of 60 frames";
  // At least 50 of the 60 reload frames have passed, and 50 / 60 is about 0.83.
  EXPECT_GT(launcher->reloadProgress(), 0.8f);
  // The reload ends within these ten frames, and the three fresh rounds leave in the frames that
  // remain.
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
  // Six rounds are left, yet the reload blocks every shot until it is done.
  launcher->Reload();
  EXPECT_TRUE(launcher->isReloading());
  // 0.5 s is 30 frames: 29 are still inside the reload, and the two after them complete it with
  // one to spare.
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
  // The launcher is active and has ammunition, so the missing template is the only reason left to
  // refuse, and it must be logged.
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
  // The turn carries the muzzle's local offset of 2 along +Z over to +X, which is why the shots
  // are expected at x = 2 and y = 1.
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
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // result, so it is clamped first.
    const float off = std::acos(math::Clamp(glm::dot(p->transform()->forward(), Vec3(1.f, 0.f, 0.f)), -1.f, 1.f)) *
                      math::kRad2Deg;
    // The extra 0.01 degree leaves room for rounding at the edge of the 4 degree spread.
    EXPECT_LE(off, 4.01f) << "within the spread of the muzzle's forward";
  }
  EXPECT_NE(shots[0]->transform()->forward(), shots[1]->transform()->forward()) << "spread varies";

  GameObject* other = world->Create("Pilot");
  // An owner that is set takes the place of the rig's root.
  launcher->owner = other;
  // A single projectile per shot makes the last one the whole shot.
  launcher->projectilesPerShot = 1;
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_EQ(launcher->lastProjectile()->GetComponent<Projectile>()->owner.get(), other);
}

TEST_F(WeaponLauncherTest, MuzzleEffectAndCrosshairFollowTheLauncher) {
  GameObject* flash = world->CreateTemplate("Flash");
  launcher->muzzleEffect = flash;
  launcher->muzzleEffectLifetime = 0.2f;
  GameObject* cross = world->Create("Crosshair");
  // Hidden first, so that the check below proves the launcher showed it.
  cross->SetActive(false);
  launcher->crosshair = cross;
  launcher->showCrosshair = true;
  launcher->infiniteAmmo = true;
  Run();
  EXPECT_TRUE(cross->activeSelf()) << "shown while active with showCrosshair";
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_NE(world->Find("Flash(Clone)"), nullptr);
  // The lifetime of 0.2 s is 12 frames; one more makes sure it has passed.
  Run(13);
  EXPECT_EQ(world->Find("Flash(Clone)"), nullptr) << "the flash is gone after its lifetime";
  launcher->active = false;
  Run();
  EXPECT_FALSE(cross->activeSelf());
}

TEST_F(WeaponLauncherTest, ACrosshairSharedByTwoGunsStaysUpWhileEitherIsInHand) {
  GameObject* cross = world->Create("Crosshair");
  cross->SetActive(false);
  WeaponLauncher* second = world->Create("Gun 2", rig)->AddComponent<WeaponLauncher>();
  second->projectileTemplate = bullet;
  for (WeaponLauncher* l : {launcher, second}) {
    l->crosshair = cross;
    l->showCrosshair = true;
  }
  second->active = false;
  Run();
  ASSERT_TRUE(cross->activeSelf());
  // The weapon in hand changes back and forth; whichever of the two updates first, the
  // crosshair must not blink off.
  for (int swap = 0; swap < 4; ++swap) {
    // One flag starts true and the other false, so flipping both leaves exactly one gun in hand.
    // Four swaps try both directions twice.
    launcher->active = !launcher->active;
    second->active = !second->active;
    Run();
    EXPECT_TRUE(cross->activeSelf()) << "swap " << swap;
  }
  // No frame follows, so the crosshair has to vanish as the rig is switched off and not at the
  // next update.
  rig->SetActive(false);
  EXPECT_FALSE(cross->activeSelf()) << "a rig put away takes its crosshair along";
  rig->SetActive(true);
  Run();
  EXPECT_TRUE(cross->activeSelf());
}

TEST_F(WeaponLauncherTest, ShotsGoWhereTheViewLineMeetsSomethingFirst) {
  // The eye sits behind and above the gun (at 0, 1, 2) and looks along +Z; a wall stands 20 ahead.
  GameObject* eye = world->Create("Eye");
  eye->transform()->setPosition({0.f, 3.f, -4.f});
  launcher->aimFrom = eye->transform();
  // Measured from the eye at z = -4, so a view line that meets nothing ends at z = 96.
  launcher->aimDistance = 100.f;
  launcher->infiniteAmmo = true;
  launcher->fireRate = 0.f;
  auto box = [&](const char* name, GameObject* parent, const Vec3& at, bool trigger) {
    GameObject* b = world->Create(name, parent);
    b->transform()->setPosition(at);
    auto* c = b->AddComponent<BoxCollider>();
    // The boxes are 0.2 deep, so the face toward the eye is 0.1 nearer than the centre: the wall
    // at 20.1 is met at z = 20.
    c->size = {4.f, 4.f, 0.2f};
    c->isTrigger = trigger;
    return b;
  };
  GameObject* wall = box("Wall", nullptr, {0.f, 3.f, 20.1f}, false);
  box("Shield", rig, {0.f, 3.f, 6.f}, false);        // the firing rig's own part: looked through
  box("Pickup", nullptr, {0.f, 3.f, 10.f}, true);    // a trigger volume: looked through
  // It is the first solid thing on the view line, but at z = -1 it lies behind the muzzle at z =
  // 2; aiming at it would send the shot backward.
  box("Lamp post", nullptr, {0.f, 3.f, -1.f}, false);  // between the eye and the gun: not a target
  Run();
  struct Case { const char* what; bool wallUp; Vec3 aimed; };
  for (const Case c : {Case{"the wall", true, {0.f, 3.f, 20.f}}, Case{"nothing: the far point", false, {0.f, 3.f, 96.f}}}) {
    SCOPED_TRACE(c.what);
    wall->SetActive(c.wallUp);
    Run();
    const Vec3 aim = launcher->AimPoint();
    EXPECT_NEAR(aim.x, c.aimed.x, 1e-3f);
    EXPECT_NEAR(aim.y, c.aimed.y, 1e-3f);
    EXPECT_NEAR(aim.z, c.aimed.z, 1e-3f);
    ASSERT_TRUE(launcher->Shoot());
    const Transform* shot = launcher->lastProjectile()->transform();
    EXPECT_NEAR(glm::distance(shot->position(), Vec3(0.f, 1.f, 2.f)), 0.f, 1e-4f) << "shots still leave the muzzle";
    // The eye is 2 units above the muzzle, so the shot must climb to meet the view line: for the
    // wall the direction is (0, 2, 18) before normalizing. A shot merely parallel to the view
    // would miss this check.
    const Vec3 want = glm::normalize(c.aimed - Vec3(0.f, 1.f, 2.f));
    EXPECT_GT(glm::dot(shot->forward(), want), 0.99999f);
  }
  // Clearing the eye turns aiming off, and the shot follows the unturned rig along +Z.
  launcher->aimFrom = nullptr;
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_GT(glm::dot(launcher->lastProjectile()->transform()->forward(), math::kForward), 0.99999f)
      << "without an eye the muzzle's own forward";
}

TEST_F(WeaponLauncherTest, ShotSoundPlaysAtTheMuzzle) {
  launcher->infiniteAmmo = true;
  launcher->shotSound = AudioClip::Noise("shot", 0.2f, 0.5f, 0.05f);
  Run();
  ASSERT_TRUE(launcher->Shoot());
  int sounding = 0;
  for (AudioSource* a : world->FindObjectsOfType<AudioSource>()) {
    // Sources that exist but play nothing are skipped, so the count below covers those that can be
    // heard.
    if (a->oneShotCount() + a->isPlaying() == 0) continue;
    ++sounding;
    EXPECT_NEAR(a->transform()->position().z, 2.f, 1e-4f) << "heard from the muzzle";
  }
  EXPECT_EQ(sounding, 1);
}

// A game carrier: the kit's damage base with rules of its own.
class RocketCarrier : public BehaviourOf<RocketCarrier, DamageBase> {
public:
  bool explosive = true;
  // The empty override replaces the base's handling of contacts, so the carrier does nothing when
  // it touches something.
  void OnCollisionEnter(const Collision&) override {}
};

TEST_F(WeaponLauncherTest, CarriersDerivedFromTheDamageBaseGetOwnerAndTags) {
  GameObject* rocket = world->CreateTemplate("Rocket");
  rocket->AddComponent<Projectile>()->speed = 0.f;
  RocketCarrier* tmplCarrier = rocket->AddComponent<RocketCarrier>();
  // Values set on the template differ from the defaults, so finding them on the shot proves that
  // the derived fields were copied too.
  tmplCarrier->explosive = false;
  tmplCarrier->damage = 55;
  launcher->projectileTemplate = rocket;
  launcher->targetTags = {"FlyEnemy"};
  launcher->infiniteAmmo = true;
  Run();
  ASSERT_TRUE(launcher->Shoot());
  RocketCarrier* c = launcher->lastProjectile()->GetComponent<RocketCarrier>();
  ASSERT_NE(c, nullptr) << "the copy keeps the derived carrier";
  EXPECT_FALSE(c->explosive);
  EXPECT_EQ(c->damage, 55);
  // Never set in this test, so it shows the default that the carrier takes from its base.
  EXPECT_FLOAT_EQ(c->effectLifetime, 3.f);
  EXPECT_EQ(c->owner.get(), rig);
  EXPECT_EQ(c->targetTags, (std::vector<std::string>{"FlyEnemy"}));
  // The package is put together from the copy's own fields, including the owner filled in by the
  // launcher.
  EXPECT_EQ(c->Package().damage, 55);
  EXPECT_EQ(c->Package().owner.get(), rig);
}

TEST_F(WeaponLauncherTest, SeekingLocksTheTargetNearestItsLineAndMarksItUnlessHidden) {
  auto enemy = [&](const char* tag, float yawDeg, float dist) {
    GameObject* e = world->Create(tag);
    e->setTag(tag);
    // Places the enemy at a given angle and distance from the muzzle and at its height, so each
    // case below states directly how far off the line it is.
    e->transform()->setPosition(Vec3(0.f, 1.f, 2.f) + math::Euler(0.f, yawDeg, 0.f) * Vec3(0.f, 0.f, dist));
    return e;
  };
  GameObject* wide = enemy("RoboEnemy", 30.f, 20.f);   // outside the 20 degree cone
  GameObject* aimed = enemy("RoboEnemy", 8.f, 60.f);
  // This one and the car below lie closer to the line than the expected target, so ignoring range
  // or tag would lock one of them.
  enemy("RoboEnemy", 2.f, 200.f);                      // too far
  enemy("TrafficCar", 0.f, 30.f);                      // not a target tag
  launcher->targetTags = {"RoboEnemy"};
  launcher->lockOn = true;
  launcher->infiniteAmmo = true;
  Run();
  EXPECT_EQ(launcher->lockedTarget(), aimed);
  ASSERT_TRUE(launcher->Shoot());
  EXPECT_EQ(launcher->lastProjectile()->GetComponent<Projectile>()->target.get(), aimed->transform())
      << "the shot homes on the locked target";
  // The lock marker reaches the render frame as a particle; nothing else in this scene adds one.
  ASSERT_EQ(RenderFrameBuilder::Build(*world).particles.size(), 1u);
  EXPECT_EQ(RenderFrameBuilder::Build(*world).particles[0].position, aimed->transform()->position());

  bool paused = true;
  // The hook is static and refers to a local variable, so it must be cleared before the test ends
  // or later calls would read a variable that is gone.
  WeaponLauncher::hideMarkers = [&paused] { return paused; };
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).particles.empty()) << "no marker while the game is paused";
  paused = false;
  EXPECT_EQ(RenderFrameBuilder::Build(*world).particles.size(), 1u);
  WeaponLauncher::hideMarkers = nullptr;

  // After the turn the muzzle stands at about (1, 1, 1.73). Seen from there, the wide enemy is
  // about 3 degrees off the line and the one locked before about 23.
  rig->transform()->setEulerAngles({0.f, 30.f, 0.f});
  Run();
  EXPECT_EQ(launcher->lockedTarget(), wide) << "turning toward the other one locks it instead";
  launcher->active = false;
  Run();
  EXPECT_EQ(launcher->lockedTarget(), nullptr) << "a weapon not in hand locks nothing";
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).particles.empty());
}

}  // namespace
}  // namespace sf
