/*
 * Steps a Spawner frame by frame in a test world and checks when it spawns, where the copies land
 * and how they are scaled. The fixture puts the Spawner on a marker and hands it a tagged
 * template, and the tests read the outcome by counting objects with that tag. Two things decide a
 * spawn: a counter that rises with the frames, and the live count compared with the cap.
 */
#include "enemies/Spawner.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class SpawnerTest : public test::WorldTest {
protected:
  SpawnerTest() {
    templ = world->CreateTemplate("Robot");
    templ->setTag("RoboEnemy");
    marker = world->Create("SpawnPoint");
    marker->transform()->setPosition({100.f, 0.f, -50.f});
    marker->AddComponent<MeshRenderer>();
    spawner = marker->AddComponent<Spawner>();
    spawner->Objectman = templ->transform();
  }
  // The template carries this tag too but is not counted, so zero means that no copy is alive.
  int Robots() const { return world->CountWithTag("RoboEnemy"); }
  GameObject* templ = nullptr;
  GameObject* marker = nullptr;
  Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, SpawnsEveryLimitFramesWhileBelowTheCap) {
  struct Case { int timeSpawnMax; int framesPerSpawn; };
  // Zero and negative intervals fall back to ten frames, while positive ones are used as given,
  // down to a spawn on each frame.
  for (const Case c : {Case{0, 10}, Case{-3, 10}, Case{4, 4}, Case{1, 1}}) {
    SCOPED_TRACE(c.timeSpawnMax);
    for (GameObject* o : world->FindGameObjectsWithTag("RoboEnemy")) Destroy(o);
    spawner->timeSpawnMax = c.timeSpawnMax;
    spawner->enemyCount = 3.f;
    Run(1);  // removals done; counter counting
    int before = Robots();
    ASSERT_EQ(before, 0);
    // Let the counter reset by a spawn, then count frames between spawns.
    while (Robots() == 0) Run(1);
    // Counting starts at a spawn because the first wait varies: the counter may have run far past
    // the interval while the previous case sat at its cap.
    int frames = 0;
    while (Robots() == 1) { Run(1); ++frames; }
    EXPECT_EQ(frames, c.framesPerSpawn);
    while (Robots() < 3) Run(1);
    Run(50);
    EXPECT_EQ(Robots(), 3) << "stops at the cap";
  }
}

TEST_F(SpawnerTest, FractionalCapAndCounterThatKeepsCounting) {
  for (int i = 0; i < 2; ++i) world->Instantiate(templ);
  spawner->enemyCount = 2.5f;
  Run(9);
  EXPECT_EQ(Robots(), 2);
  Run(1);
  EXPECT_EQ(Robots(), 3) << "2 < 2.5: the tenth frame spawns";
  Run(40);
  EXPECT_EQ(Robots(), 3) << "3 is not below 2.5";
  EXPECT_FLOAT_EQ(spawner->timeSpawn(), 40.f) << "the counter runs on at the cap";
  Destroy(world->FindWithTag("RoboEnemy"));
  Run(1);  // still counted in this frame, removed at its end
  EXPECT_EQ(Robots(), 2);
  Run(1);
  EXPECT_EQ(Robots(), 3) << "the frame after the drop spawns at once";
}

TEST_F(SpawnerTest, PlacesAboveWithinTheSquareAndStretches) {
  templ->transform()->setLocalScale({2.f, 3.f, 4.f});
  spawner->radian = 10;
  spawner->timeSpawnMax = 1;
  // The cap stays above the 300 frames run, so one spawn per frame gives 300 samples, enough for
  // both ends of the 20 possible x offsets to turn up.
  spawner->enemyCount = 400.f;
  Run(300);
  const auto robots = world->FindGameObjectsWithTag("RoboEnemy");
  ASSERT_EQ(robots.size(), 300u);
  int minDx = 99, maxDx = -99, minS = 99, maxS = -99;
  for (GameObject* r : robots) {
    const Vec3 off = r->transform()->position() - marker->transform()->position();
    EXPECT_FLOAT_EQ(off.y, 20.f);
    EXPECT_EQ(off.x, std::floor(off.x));
    minDx = std::min(minDx, static_cast<int>(off.x));
    maxDx = std::max(maxDx, static_cast<int>(off.x));
    EXPECT_GE(off.z, -10.f);
    EXPECT_LE(off.z, 9.f);
    const Vec3 s = r->transform()->localScale();
    EXPECT_EQ(s.y, 2.f) << "y takes the old x";
    EXPECT_EQ(s.z, 2.f) << "z takes the old x";
    minS = std::min(minS, static_cast<int>(s.x));
    maxS = std::max(maxS, static_cast<int>(s.x));
    EXPECT_EQ(r->transform()->rotation(), math::Identity());
  }
  EXPECT_EQ(minDx, -10);
  EXPECT_EQ(maxDx, 9) << "the upper bound is excluded";
  EXPECT_EQ(minS, 5);
  EXPECT_EQ(maxS, 19);
}

TEST_F(SpawnerTest, MarkerIsInvisibleAndAMissingTemplateIsLoggedOnce) {
  Run(1);
  EXPECT_FALSE(marker->GetComponent<MeshRenderer>()->enabled());
  spawner->Objectman = nullptr;
  // Six frames in all are fewer than the ten of the default interval, so the message does not wait
  // for a spawn to fall due.
  Run(5);
  EXPECT_EQ(Debug::Count("has no template (Objectman)"), 1);
}

}  // namespace
}  // namespace sf
