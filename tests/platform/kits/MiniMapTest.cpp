/*
 * Checks that the minimap follows an object, decides which enemies fall on the map, and passes the
 * result to the render frame. Objects are placed in the world, a frame is run so the map updates,
 * and a render frame is then built and its minimap view inspected. The single test is one
 * continuous story: the positions of the first part are reused after the target changes and again
 * after it is removed.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/kits/MiniMap.h"
#include "platform/render/RenderFrameBuilder.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class MiniMapTest : public test::WorldTest {};

int CountKind(const MinimapView& v, MinimapMarker::Kind k) {
  int n = 0;
  // The comparison yields 0 or 1, so adding it counts the matching markers.
  for (const MinimapMarker& m : v.markers) n += m.kind == k;
  return n;
}

TEST_F(MiniMapTest, FollowsItsTargetAndMarksTheEnemiesOnTheMap) {
  MiniMap* map = world->Create("MiniMap")->AddComponent<MiniMap>();
  map->worldSize = 100.f;
  GameObject* robot = world->Create("Robot");
  robot->transform()->setPosition({10.f, 0.f, 20.f});
  robot->transform()->setEulerAngles({0.f, 90.f, 0.f});
  map->SetTarget(robot);

  auto enemy = [&](const char* tag, Vec3 p) {
    GameObject* e = world->Create(tag);
    e->setTag(tag);
    e->transform()->setPosition(p);
    return e;
  };
  // A 100 m map reaches 50 m from its centre at (10, 20): this enemy is 20 m east and the next one
  // 45 m south, so both count. The next one's height of 15 does not keep it off.
  enemy("RoboEnemy", {30.f, 0.f, 20.f});
  enemy("FlyEnemy", {10.f, 15.f, -25.f});
  enemy("RoboEnemy", {100.f, 0.f, 20.f});  // 90 m east: off a 100 m map
  enemy("TrafficCar", {12.f, 0.f, 20.f});  // not an enemy

  Run();
  EXPECT_EQ(map->transform()->position(), Vec3(10.f, 60.f, 20.f)) << "kept above the followed object";
  RenderFrame f = RenderFrameBuilder::Build(*world);
  ASSERT_TRUE(f.minimap.enabled);
  EXPECT_EQ(f.minimap.target, Vec3(10.f, 0.f, 20.f));
  EXPECT_FLOAT_EQ(f.minimap.worldSize, 100.f);
  EXPECT_EQ(CountKind(f.minimap, MinimapMarker::Kind::Player), 1);
  EXPECT_EQ(CountKind(f.minimap, MinimapMarker::Kind::Enemy), 2);
  // Relies on the player's marker being the first in the list.
  EXPECT_NEAR(f.minimap.markers[0].heading, 90.f, 1e-3f) << "the arrow points the way the robot faces";

  // The form changes: the map follows the car from now on.
  GameObject* car = world->Create("Car");
  // Around x = 95 the map spans 45 to 145, so the enemies at x = 30 and x = 10 drop out and the
  // one at x = 100 comes in.
  car->transform()->setPosition({95.f, 0.f, 20.f});
  map->SetTarget(car);
  Run();
  EXPECT_EQ(map->target(), car);
  f = RenderFrameBuilder::Build(*world);
  EXPECT_EQ(f.minimap.target, Vec3(95.f, 0.f, 20.f));
  EXPECT_EQ(CountKind(f.minimap, MinimapMarker::Kind::Enemy), 1) << "now only the far east enemy is on the map";

  // The car is removed: the map stays put and shows no arrow.
  Destroy(car);
  Run();
  EXPECT_EQ(map->target(), nullptr);
  f = RenderFrameBuilder::Build(*world);
  EXPECT_EQ(f.minimap.target, Vec3(95.f, 0.f, 20.f));
  EXPECT_EQ(CountKind(f.minimap, MinimapMarker::Kind::Player), 0);

  // No frame is run after this, so the switch has to show in the very next build.
  map->setEnabled(false);
  EXPECT_FALSE(RenderFrameBuilder::Build(*world).minimap.enabled) << "a disabled minimap is not drawn";
}

}  // namespace
}  // namespace sf
