// Rays onto very large colliders (a whole road slab, a sea) land where the surface is.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

using LongRayTest = test::WorldTest;

TEST_F(LongRayTest, RaysOntoAWideSlabHitItsTopExactly) {
  GameObject* road = world->Create("road");
  road->AddComponent<BoxCollider>()->size = {2000.f, 1.f, 2000.f};
  road->transform()->setPosition({0.f, -0.5f, 0.f});  // top face at y = 0
  Run(1);
  const float xs[] = {-900.f, -313.7f, 0.f, 0.25f, 41.f, 777.7f};
  for (float x : xs) {
    for (float z : {-650.f, 3.3f, 899.f}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast({x, 2.f, z}, {0.f, -1.f, 0.f}, hit, 10.f)) << x << "," << z;
      EXPECT_NEAR(hit.point.y, 0.f, 1e-3f) << x << "," << z;
      EXPECT_NEAR(hit.distance, 2.f, 1e-3f);
      EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
      RaycastHit line;
      ASSERT_TRUE(Physics::Linecast({x, 0.6f, z}, {x + 3.f, -0.4f, z}, line));
      EXPECT_NEAR(line.point.y, 0.f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace sf
