// Character moves that take the short ways (nothing near; a straight drop onto a level box)
// land and stand where Bullet's own sweeps put them on boxes that are not level.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Debug.h"
#include "platform/physics/PhysicsWorld.h"

using namespace sf;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Height at which a capsule (1.8 tall) dropped from 4 m above the box comes to rest after 2 s.
float RestingHeight(glm::quat boxTurn, glm::vec3 dropAt, bool* grounded) {
  PhysicsWorld world;
  BodyDesc box;
  box.shapes = {ShapeDesc::Box({6.f, 0.5f, 6.f})};
  box.position = {0.f, 1.5f, 0.f};  // top at y = 2 when level
  box.rotation = boxTurn;
  world.CreateBody(box);
  CharacterDesc c;
  c.position = dropAt + glm::vec3(0.f, 4.f, 0.f);
  c.radius = 0.4f;
  c.height = 1.8f;
  const BodyHandle hero = world.CreateCharacter(c);
  for (int i = 0; i < 120; ++i) {
    world.SimpleMoveCharacter(hero, {0.f, 0.f, 0.f}, kDt);
    world.Step();
  }
  *grounded = world.IsGrounded(hero);
  return world.Position(hero).y;
}

TEST(CharacterOpenGroundTest, ADropOntoALevelBoxRestsWhereBulletsSweepRestsIt) {
  const glm::quat level = glm::identity<glm::quat>();
  const glm::quat turned = glm::angleAxis(glm::radians(37.f), glm::vec3(0.f, 1.f, 0.f));
  // A hair off level: Bullet sweeps, and the top is still 2 m up at the middle.
  const glm::quat tilted = glm::angleAxis(glm::radians(0.05f), glm::vec3(1.f, 0.f, 0.f));
  struct Case {
    const char* name;
    glm::quat turn;
    glm::vec3 at;
  };
  const Case cases[] = {
      {"level, middle", level, {0.f, 0.f, 0.f}},
      {"level, turned about its up axis", turned, {2.f, 0.f, -1.f}},
      {"level, near an edge (Bullet's sweep)", level, {5.8f, 0.f, 0.f}},
  };
  bool grounded = false;
  const float reference = RestingHeight(tilted, {0.f, 0.f, 0.f}, &grounded);
  ASSERT_TRUE(grounded);
  EXPECT_NEAR(reference, 2.f + 0.9f, 0.05f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float y = RestingHeight(c.turn, c.at, &grounded);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(y, reference, 2e-3f);
  }
}

TEST(CharacterOpenGroundTest, WalkingIntoAWallFarFromAnythingElseStillStopsAtIt) {
  Debug::SetEcho(false);
  PhysicsWorld world;
  BodyDesc floor;
  floor.shapes = {ShapeDesc::Box({40.f, 0.5f, 40.f})};
  floor.position = {0.f, -0.5f, 0.f};
  world.CreateBody(floor);
  BodyDesc wall;
  wall.shapes = {ShapeDesc::Box({0.5f, 2.f, 5.f})};
  wall.position = {10.f, 2.f, 0.f};  // its near face at x = 9.5
  world.CreateBody(wall);
  CharacterDesc c;
  c.position = {0.f, 0.95f, 0.f};
  c.radius = 0.4f;
  c.height = 1.8f;
  const BodyHandle hero = world.CreateCharacter(c);
  for (int i = 0; i < 240; ++i) {
    world.SimpleMoveCharacter(hero, {4.f, 0.f, 0.f}, kDt);
    world.Step();
  }
  EXPECT_TRUE(world.IsGrounded(hero));
  EXPECT_NEAR(world.Position(hero).x, 9.5f - 0.4f, 0.05f) << "stopped at the wall, not through it";
  EXPECT_NEAR(world.Position(hero).y, 0.9f, 0.05f);
}

}  // namespace
