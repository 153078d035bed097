// Character moves against upright capsules (other characters, robots) are worked out exactly
// instead of by Bullet's sweeps; they must end where Bullet's own sweep and overlap tests end
// them. A capsule turned a hair off upright still goes through Bullet, so each case runs twice,
// upright and a hair off, and the two runs must agree.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Debug.h"
#include "platform/physics/PhysicsWorld.h"

using namespace sf;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Obstacle {
  glm::vec3 position;
  float radius;
  float height;
};

struct Outcome {
  glm::vec3 position;
  bool grounded;
};

/// Where a character (radius 0.4, 1.8 tall) starting at `start` ends after walking at
/// `velocity` for `frames` frames, over a level floor (top at y = 0) with one capsule on it.
Outcome Walk(const Obstacle& o, glm::quat turn, glm::vec3 start, glm::vec3 velocity, int frames) {
  PhysicsWorld world;
  BodyDesc floor;
  floor.shapes = {ShapeDesc::Box({50.f, 0.5f, 50.f})};
  floor.position = {0.f, -0.5f, 0.f};
  world.CreateBody(floor);
  BodyDesc capsule;
  capsule.type = BodyType::Kinematic;
  capsule.shapes = {ShapeDesc::Capsule(o.radius, o.height)};
  capsule.position = o.position;
  capsule.rotation = turn;
  world.CreateBody(capsule);
  CharacterDesc c;
  c.position = start;
  c.radius = 0.4f;
  c.height = 1.8f;
  const BodyHandle hero = world.CreateCharacter(c);
  for (int i = 0; i < frames; ++i) {
    world.SimpleMoveCharacter(hero, velocity, kDt);
    world.Step();
  }
  return {world.Position(hero), world.IsGrounded(hero)};
}

TEST(CharacterCapsuleTest, MovesAgainstAnUprightCapsuleEndWhereBulletsSweepsEndThem) {
  Debug::SetEcho(false);
  const glm::quat upright = glm::identity<glm::quat>();
  const glm::quat hairOff = glm::angleAxis(glm::radians(0.05f), glm::vec3(1.f, 0.f, 0.f));
  const Obstacle robot{{0.f, 1.f, 0.f}, 0.5f, 2.f};   // a robot standing on the floor
  const Obstacle post{{0.f, 0.6f, 0.f}, 0.5f, 1.2f};  // a short one the character can stand on
  struct Case {
    const char* name;
    Obstacle obstacle;
    glm::vec3 start;
    glm::vec3 velocity;
    int frames;
  };
  const Case cases[] = {
      {"walking straight into it stops at its side", robot, {-3.f, 0.92f, 0.f}, {3.f, 0.f, 0.f}, 60},
      {"a glancing walk slides round it", robot, {-3.f, 0.92f, 0.6f}, {3.f, 0.f, 0.f}, 90},
      {"passing just clear of it is not touched", robot, {-3.f, 0.92f, 0.91f}, {3.f, 0.f, 0.f}, 90},
      {"touching it and walking away leaves freely", robot, {-0.92f, 0.92f, 0.f}, {-3.f, 0.f, 0.f}, 30},
      {"overlapping it at the start is pushed out first", robot, {-0.6f, 0.92f, 0.2f}, {0.f, 0.f, 0.f}, 10},
      {"overlapping and walking into it", robot, {-0.7f, 0.92f, 0.f}, {2.f, 0.f, 0.5f}, 40},
      {"dropped onto its top stands on it", post, {0.f, 4.f, 0.f}, {0.f, 0.f, 0.f}, 120},
      {"dropped onto its rounded shoulder rests there", post, {0.55f, 4.f, 0.2f}, {0.f, 0.f, 0.f}, 120},
      {"walking off its top lands on the floor", post, {0.f, 4.f, 0.f}, {2.f, 0.f, 0.f}, 150},
      {"walking diagonally into a short one", post, {-2.f, 0.92f, -1.5f}, {2.f, 0.f, 1.5f}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome exact = Walk(c.obstacle, upright, c.start, c.velocity, c.frames);
    const Outcome bullet = Walk(c.obstacle, hairOff, c.start, c.velocity, c.frames);
    EXPECT_NEAR(exact.position.x, bullet.position.x, 5e-3f);
    EXPECT_NEAR(exact.position.y, bullet.position.y, 5e-3f);
    EXPECT_NEAR(exact.position.z, bullet.position.z, 5e-3f);
    EXPECT_EQ(exact.grounded, bullet.grounded);
    // Never left inside it: the centres' distance at the end, measured the straight way.
    const glm::vec3 d = exact.position - c.obstacle.position;
    const float gap = std::max(0.f, std::abs(d.y) - (0.5f + (c.obstacle.height * 0.5f - c.obstacle.radius)));
    EXPECT_GE(glm::length(glm::vec3(d.x, gap, d.z)), 0.4f + c.obstacle.radius - 1e-3f);
  }
}

TEST(CharacterCapsuleTest, ACapsuleLyingDownBlocksWhereAnUprightOneWouldNot) {
  Debug::SetEcho(false);
  // Lying along Z across the path: 3 m long, its axis 0.5 m up. The character walks 1 m to the
  // side of its middle, where an upright capsule of the same size would leave it a clear way.
  const Obstacle log{{2.f, 0.5f, 0.f}, 0.3f, 3.f};
  const glm::quat lying = glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f));
  const glm::quat tilted = glm::angleAxis(glm::radians(30.f), glm::vec3(1.f, 0.f, 0.f));
  const Outcome blocked = Walk(log, lying, {-2.f, 0.92f, 1.f}, {3.f, 0.f, 0.f}, 120);
  EXPECT_LT(blocked.position.x, 2.f - 0.3f) << "stopped by, or stepped onto, the lying capsule";
  const Outcome clear = Walk(log, glm::identity<glm::quat>(), {-2.f, 0.92f, 1.f}, {3.f, 0.f, 0.f}, 120);
  EXPECT_NEAR(clear.position.x, -2.f + 3.f * 2.f, 0.02f) << "an upright one is walked past";
  // Leaning 30 degrees toward the walker's side from a foot below the floor: its upper end
  // reaches over a path that an upright one leaves clear. The walker is turned aside or stopped.
  const Obstacle leaning{{2.f, 0.f, 0.f}, 0.3f, 3.f};
  const glm::vec3 start{-2.f, 0.92f, 1.2f};
  const Outcome past = Walk(leaning, glm::identity<glm::quat>(), start, {3.f, 0.f, 0.f}, 120);
  EXPECT_NEAR(past.position.x, 4.f, 0.02f);
  EXPECT_NEAR(past.position.z, 1.2f, 1e-3f);
  const Outcome leant = Walk(leaning, tilted, start, {3.f, 0.f, 0.f}, 120);
  EXPECT_GT(glm::length(leant.position - past.position), 0.05f) << "the leaning capsule is in the way";
}

}  // namespace
