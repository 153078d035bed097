#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/physics/PhysicsWorld.h"

using namespace sf;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class CharacterMoverTest : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Box({0, -0.5f, 0}, {30, 0.5f, 30});  // floor, top at y = 0
  }

  BodyHandle Box(glm::vec3 pos, glm::vec3 half, bool trigger = false) {
    BodyDesc d;
    d.shapes = {ShapeDesc::Box(half)};
    d.position = pos;
    d.isTrigger = trigger;
    return world.CreateBody(d);
  }

  BodyHandle Hero(glm::vec3 pos) {
    CharacterDesc c;
    c.position = pos;
    c.radius = 0.4f;
    c.height = 1.8f;
    c.layer = 3;
    c.userData = 77;
    return world.CreateCharacter(c);
  }

  // Walks for `seconds` at `velocity`, stepping the world at the same rate.
  void Walk(BodyHandle hero, glm::vec3 velocity, float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
      world.SimpleMoveCharacter(hero, velocity, kDt);
      world.Step();
    }
  }

  PhysicsWorld world;
};

TEST_F(CharacterMoverTest, FallsUnderGravityAndStandsOnTheGround) {
  const BodyHandle hero = Hero({0, 3, 0});
  world.SimpleMoveCharacter(hero, {0, 0, 0}, kDt);
  EXPECT_FALSE(world.IsGrounded(hero));
  EXPECT_LT(world.Position(hero).y, 3.0f);
  Walk(hero, {0, 0, 0}, 1.5f);
  EXPECT_TRUE(world.IsGrounded(hero));
  const float standing = world.Position(hero).y;
  EXPECT_NEAR(standing, 0.9f, 0.03f);  // half the height above the floor, within the skin
  Walk(hero, {0, 0, 0}, 1.0f);
  EXPECT_NEAR(world.Position(hero).y, standing, 1e-4f);  // no sinking, no jitter
  EXPECT_TRUE(world.IsGrounded(hero));

  // Move() adds no gravity: a sideways move in the air stays at its height.
  const BodyHandle flyer = Hero({5, 5, 0});
  world.MoveCharacter(flyer, {1, 0, 0});
  EXPECT_NEAR(world.Position(flyer).y, 5.0f, 1e-4f);
  EXPECT_NEAR(world.Position(flyer).x, 6.0f, 1e-4f);
  EXPECT_FALSE(world.IsGrounded(flyer));
  // And a big downward move stops on the floor.
  EXPECT_EQ(world.MoveCharacter(flyer, {0, -20, 0}) & CharacterCollisionBelow,
            CharacterCollisionBelow);
  EXPECT_NEAR(world.Position(flyer).y, 0.9f, 0.03f);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallInsteadOfStopping) {
  Box({2.5f, 1.5f, 0}, {0.5f, 1.5f, 20});  // wall face at x = 2
  const BodyHandle hero = Hero({0, 0.95f, 0});
  Walk(hero, {0, 0, 0}, 0.2f);
  // Diagonal into the wall: 3 m/s along x and along z for 2 s.
  Walk(hero, {3, 0, 3}, 2.0f);
  const glm::vec3 p = world.Position(hero);
  EXPECT_LE(p.x, 2.0f - 0.4f + 1e-3f);  // never inside the wall
  EXPECT_GT(p.x, 2.0f - 0.4f - 0.05f);  // pressed against it
  EXPECT_NEAR(p.z, 6.0f, 0.2f);         // the along-wall part is kept
  EXPECT_TRUE(world.IsGrounded(hero));
  EXPECT_TRUE(world.CharacterFlags(hero) & CharacterCollisionSides);

  // Head-on into a corner it stops and stays out of both walls.
  Box({0, 1.5f, 9.5f}, {5, 1.5f, 0.5f});  // wall face at z = 9
  Walk(hero, {3, 0, 3}, 2.0f);
  const glm::vec3 q = world.Position(hero);
  EXPECT_LE(q.x, 1.6f + 1e-3f);
  EXPECT_LE(q.z, 9.0f - 0.4f + 1e-3f);
  EXPECT_GT(q.z, 8.5f);
}

TEST_F(CharacterMoverTest, StepsOntoLowLedgesButNotOntoWalls) {
  Box({3, 0.1f, 0}, {1, 0.1f, 5});    // 0.2 m kerb from x = 2 to 4
  Box({3, 0.5f, 8}, {1, 0.5f, 5});    // 1 m block beside it, from z = 3 to 13
  const BodyHandle low = Hero({0, 0.95f, 0});
  const BodyHandle high = Hero({0, 0.95f, 8});
  Walk(low, {0, 0, 0}, 0.2f);
  Walk(high, {0, 0, 0}, 0.2f);
  Walk(low, {2, 0, 0}, 1.5f);
  Walk(high, {2, 0, 0}, 1.5f);
  EXPECT_GT(world.Position(low).x, 2.5f);
  EXPECT_NEAR(world.Position(low).y, 1.1f, 0.05f);  // standing on the kerb
  EXPECT_TRUE(world.IsGrounded(low));
  EXPECT_LT(world.Position(high).x, 1.6f + 1e-3f);
  EXPECT_NEAR(world.Position(high).y, 0.9f, 0.05f);
}

TEST_F(CharacterMoverTest, WalksDownARampWithoutLeavingTheGround) {
  // 20° ramp going down along +x from the top of a 2 m block.
  Box({-3, 1, 0}, {3, 1, 3});
  BodyDesc ramp;
  ramp.shapes = {ShapeDesc::Box({3, 0.25f, 3})};
  const float angle = glm::radians(-20.0f);
  ramp.rotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
  ramp.position = {3.0f * std::cos(angle) - 0.25f * std::sin(-angle),
                   2.0f + 3.0f * std::sin(angle) - 0.25f * std::cos(angle), 0};
  world.CreateBody(ramp);
  const BodyHandle hero = Hero({-2, 2.95f, 0});
  Walk(hero, {0, 0, 0}, 0.2f);
  ASSERT_TRUE(world.IsGrounded(hero));
  int airborneFrames = 0;
  for (int i = 0; i < 60; ++i) {
    world.SimpleMoveCharacter(hero, {4, 0, 0}, kDt);
    world.Step();
    const float x = world.Position(hero).x;
    if (x > 0.5f && x < 5.0f && !world.IsGrounded(hero)) ++airborneFrames;
  }
  EXPECT_EQ(airborneFrames, 0);
}

TEST_F(CharacterMoverTest, FiresTriggersAndIsFoundByQueries) {
  const BodyHandle coin = Box({3, 1, 0}, glm::vec3(0.5f), true);
  const BodyHandle hero = Hero({0, 0.95f, 0});
  int enters = 0;
  for (int i = 0; i < 90; ++i) {
    world.SimpleMoveCharacter(hero, {2, 0, 0}, kDt);
    world.Step();
    for (const ContactEvent& e : world.TakeEvents())
      if (e.type == ContactEventType::TriggerEnter) {
        EXPECT_EQ(e.a, coin);
        EXPECT_EQ(e.b, hero);
        EXPECT_EQ(e.shapeUserDataB, 77u);  // tells which character it was
        ++enters;
      }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_GT(world.Position(hero).x, 2.5f);  // walked through the trigger
  const auto found = world.OverlapSphere(world.Position(hero), 60.0f, 1u << 3);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].body, hero);
  EXPECT_EQ(found[0].shapeUserData, 77u);
  world.SetCharacterSize(hero, 0.3f, 1.5f);
  EXPECT_EQ(world.OverlapSphere(world.Position(hero), 1.0f, 1u << 3).at(0).shapeUserData, 77u);
  EXPECT_TRUE(world.IsCharacter(hero));
}

TEST_F(CharacterMoverTest, IsPushedOutOfAnOverlapBeforeMoving) {
  const BodyHandle hero = Hero({0, 0.95f, 0});
  Box({0.6f, 1, 0}, {0.5f, 1, 1});  // appears overlapping the capsule by 0.3 m
  world.MoveCharacter(hero, {0, 0, 0.1f});
  EXPECT_LE(world.Position(hero).x, 0.1f - 0.4f + 0.01f);
}

}  // namespace
