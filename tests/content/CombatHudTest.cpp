// The fight's part of the HUD: the crosshair with the weapon in hand, the hit marker, the damage
// marks pointing at whoever hurt the player, and the health bars over hurt enemies.
#include <gtest/gtest.h>

#include "content/CombatHudBuilder.h"
#include "content/EnemyPrefabs.h"
#include "enemies/DamageManager.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/GameManager.h"
#include "level/CombatHud.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "support/GameSceneTest.h"

namespace content {
namespace {

using namespace sf;

// Checks the fight's HUD in two settings. Two tests build a bare world through Bare() and send
// damage or fire a round by hand, so bearings and health fractions can be worked out on paper; the
// third plays the real game scene and follows one crosshair object through changes of form and a
// pause. Nothing reaches the HUD until the world has run a frame, so a Run() stands between an
// action and the look at the HUD.
class CombatHudTest : public test::GameSceneTest {
protected:
  ~CombatHudTest() override {
    Input::Reset();
    // The player's health and the end flag are static and outlive the world, so they are put back
    // here; otherwise the 646 health left by the damage test would carry over into the next one.
    world.reset();
    MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
    MyGameManager::GameEnd = false;
  }
  // A bare world: a camera at the origin looking along +Z, the combat HUD, and the player's robot.
  void Bare() {
    GameObject* cam = world->Create("Camera");
    cam->AddComponent<Camera>();
    GameObject* canvas = UiFactory::CreateCanvas(*world, "Canvas");
    parts = BuildCombatHud(canvas);
    hero = world->Create("Robot");
    hero->setTag("Player");
    hero->AddComponent<DamageManager>()->HP = 700;
    Run(1);
    hud = CombatHud::Instance.get();
  }
  // Filled by Bare() only. The raw pointers belong to objects of the world and are of no use once
  // it is reset.
  CombatHudParts parts;
  CombatHud* hud = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(CombatHudTest, ADamageMarkPointsAtTheAttackerAndFadesWithinASecond) {
  Bare();
  ASSERT_NE(hud, nullptr);
  GameObject* right = world->Create("Shooter");
  right->transform()->setPosition({10.f, 0.f, 0.f});
  struct Case { const char* what; DamagePackage package; float bearing; };
  DamagePackage fromOwner{8, right};
  DamagePackage fromShot{8, nullptr};
  fromShot.source = {-10.f, 3.f, 0.f};
  fromShot.hasSource = true;
  DamagePackage fromBehind{30, nullptr};
  // Bearings run from straight ahead, positive to the right: atan2(0.5, -20) is 178.57 degrees.
  // The half unit to the side keeps the case off the seam where 180 and -180 are the same
  // direction.
  fromBehind.source = {0.5f, 0.f, -20.f};
  fromBehind.hasSource = true;
  for (const Case& c : {Case{"an owner to the right", fromOwner, 90.f}, Case{"a shot from the left", fromShot, -90.f},
                        Case{"a blast from behind", fromBehind, 178.57f}}) {
    SCOPED_TRACE(c.what);
    SendMessage(hero, "ApplyDamage", c.package);
    Run(1);
    ASSERT_EQ(hud->liveMarks(), 1);
    // Looks for the slot in use by its non-zero bearing, which works because no case comes from
    // straight ahead. The search ends at index 3 at the latest.
    size_t shown = 0;
    while (hud->markBearing(shown) == 0.f && shown < 3) ++shown;
    EXPECT_NEAR(hud->markBearing(shown), c.bearing, 0.5f);
    GameObject* mark = hud->DamageMarks[shown].root.get();
    ASSERT_TRUE(mark->activeSelf());
    const DesignRect r = mark->GetComponent<RectTransform>()->Rect();
    // Offset from the centre of the 1280 by 720 design frame. Its y grows downward, hence -dy
    // below: a mark right of the centre has dx > 0 and dy = 0, which gives 90.
    const float dx = r.x + r.width * 0.5f - 640.f, dy = r.y + r.height * 0.5f - 360.f;
    EXPECT_NEAR(std::atan2(dx, -dy) * math::kRad2Deg, c.bearing, 0.5f) << "on the ring, toward the attacker";
    // 66 frames are 1.1 seconds at 60 a second. The mark must be gone before the next case, which
    // again expects exactly one.
    Run(66);
    EXPECT_EQ(hud->liveMarks(), 0) << "gone after about a second";
    EXPECT_FALSE(mark->activeSelf());
  }
  SendMessage(hero, "ApplyDamage", DamagePackage{8, nullptr});
  Run(1);
  EXPECT_EQ(hud->liveMarks(), 0) << "damage from nowhere draws no arrow";
  // The hit without a source draws no mark but still costs its 8: 700 - 54 = 646.
  EXPECT_EQ(MyGameManager::PlayerHealth, 700 - 8 - 8 - 30 - 8);
}

TEST_F(CombatHudTest, APlayerShotOnAnEnemyShowsTheHitMarkerAndTheEnemysHealthBar) {
  Bare();
  GameObject* ground = world->Create("Ground");
  ground->transform()->setPosition({0.f, -0.5f, 0.f});
  // One unit thick and centred at -0.5, so its top lies at height 0, where the enemy stands.
  ground->AddComponent<BoxCollider>()->size = {100.f, 1.f, 100.f};
  world->Create("Score")->AddComponent<GameManager>();
  EnemyPrefabs prefabs(*world);
  GameObject* enemy = prefabs.FootRobot({0.f, 0.f, 10.f}, {}, false);
  Run(2);
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).bars.empty()) << "no bar while unhurt";
  // One of the player's rounds fired at the enemy's chest.
  GameObject* gun = world->Create("Gun", hero);
  gun->transform()->setPosition({0.f, 1.2f, 0.f});
  auto* launcher = gun->AddComponent<WeaponLauncher>();
  launcher->projectileTemplate = prefabs.playerRoundTemplate();
  launcher->active = true;
  Run(1);
  ASSERT_TRUE(launcher->Shoot());
  bool markerSeen = false;
  // Stops at the first frame that shows the marker, so the 20 frames run further down count from
  // its appearance.
  for (int i = 0; i < 30 && !markerSeen; ++i) {
    Run(1);
    markerSeen = parts.hitMarker->activeSelf();
  }
  ASSERT_TRUE(markerSeen);
  EXPECT_EQ(hud->enemyHits(), 1);
  const RenderFrame frame = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(frame.bars.size(), 1u);
  EXPECT_NEAR(frame.bars[0].fill, 0.8f, 1e-4f) << "100 HP less a round of 20";
  EXPECT_GT(frame.bars[0].position.y, enemy->transform()->position().y + 2.f) << "over its head";
  Run(20);
  EXPECT_FALSE(parts.hitMarker->activeSelf()) << "the marker shows only for a moment";
  // A dead enemy shows no bar.
  SendMessage(enemy, "ApplyDamage", DamagePackage{80, nullptr});
  // The 80 takes exactly the health the round left. No frame runs in between, so the bar has to
  // vanish with the death itself.
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).bars.empty());
}

TEST_F(CombatHudTest, TheCrosshairShowsWithTheRobotsAndFlyingCarsGunsOnly) {
  PlayPastBriefing(2, 1, 1);
  GameObject* cross = world->Find("GameCanvas/GamePlayPanel/CombatHud/Crosshair");
  ASSERT_NE(cross, nullptr);
  Run(2);
  EXPECT_TRUE(cross->activeInHierarchy()) << "robot";
  // Held for a single frame, then released, to make one key press; the 150 frames after it leave
  // time for the change to the road car.
  Input::SetKey(KeyCode::E, true);
  Run(1);
  Input::SetKey(KeyCode::E, false);
  Run(150);
  ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  EXPECT_FALSE(cross->activeInHierarchy()) << "road car";
  Input::SetAxis("Vertical", 1.f);
  Run(70);
  Input::SetAxis("Vertical", 0.f);
  EXPECT_FALSE(cross->activeInHierarchy()) << "road car";
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(100);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  EXPECT_TRUE(cross->activeInHierarchy()) << "flying car";
  ASSERT_TRUE(world->Click("GameCanvas/GamePlayPanel/btnPause"));
  Run(1);
  EXPECT_FALSE(cross->activeInHierarchy()) << "under the pause panel";
  ASSERT_TRUE(world->Click("GameCanvas/PausePanel/Card/btnResume"));
  Run(1);
  EXPECT_TRUE(cross->activeInHierarchy());
}

}  // namespace
}  // namespace content
