/*
 * Checks the angle and rotation conventions, transform hierarchy, random ranges and input edges
 * that game code relies on. The expected vectors fix the signs: +Z is forward, positive yaw turns
 * it towards +X and positive pitch towards -Y. Pure functions use plain tests, while transforms
 * and input need the world fixture for its objects and its frames.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAnglesRoundTripAndWrapToZeroTo360) {
  struct Case { Vec3 in; Vec3 out; };
  const Case cases[] = {
      {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{10, 370, -5}, {10, 10, 355}},
      {{45, 120, 30}, {45, 120, 30}},
  };
  // Goes through a rotation and back, so angles return in 0 to 360: 370 comes back as 10 and -5 as
  // 355.
  for (const Case& c : cases) ExpectVec(math::ToEuler(math::Euler(c.in)), c.out, 1e-3f);
  // A tiny negative angle must wrap to just below 360 and not to 360 itself.
  EXPECT_FLOAT_EQ(math::WrapAngle360(-0.0001f) < 360.f, true);
  EXPECT_FLOAT_EQ(math::WrapAngle180(270.f), -90.f);
  // Yaw turns +Z towards +X: the world is left-handed, seen from above a positive yaw is clockwise.
  ExpectVec(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
  // Positive pitch looks down.
  ExpectVec(math::Euler(90, 0, 0) * math::kForward, {0, -1, 0});
}

using TransformTest = test::WorldTest;

TEST_F(TransformTest, HierarchyComposesPoseAndLookAtFacesTheTarget) {
  GameObject* parent = world->Create("p");
  GameObject* child = world->Create("c", parent);
  parent->transform()->setPosition({10, 0, 0});
  parent->transform()->setEulerAngles({0, 90, 0});
  // The parent's yaw turns the local offset (0, 0, 2) into (2, 0, 0), which added to x = 10 gives
  // 12.
  child->transform()->setLocalPosition({0, 0, 2});
  ExpectVec(child->transform()->position(), {12, 0, 0});
  ExpectVec(child->transform()->forward(), {1, 0, 0});

  child->transform()->SetParent(nullptr);  // world pose stays
  ExpectVec(child->transform()->position(), {12, 0, 0});
  ExpectVec(child->transform()->eulerAngles(), {0, 90, 0}, 1e-3f);

  child->transform()->LookAt(Vec3(12, 5, 5));
  ExpectVec(child->transform()->forward(), math::Normalized({0, 5, 5}));
  ExpectVec(child->transform()->TransformDirection({0, 0, 1}), child->transform()->forward());

  GameObject* spinner = world->Create("s");
  // The roll of 90 tips the object's up to -X. Turning about that axis lifts forward to +Y; a turn
  // about the world's up would give +X instead.
  spinner->transform()->setEulerAngles({0, 0, 90});
  spinner->transform()->Rotate({0, 90, 0}, Space::Self);  // about its own (tilted) up
  ExpectVec(spinner->transform()->forward(), {0, 1, 0});
  EXPECT_EQ(child->transform()->parent(), nullptr);
  // Making a transform its own parent is refused and leaves it at the root.
  parent->transform()->SetParent(parent->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr) << "no cycles";
}

TEST(RandomTest, RangesHaveTheirEndsAndSeedsRepeat) {
  Random::InitState(7);
  std::set<int> ints;
  // Start at the opposite ends so that the first draw replaces both.
  float lo = 1.f, hi = 0.f;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(Random::Range(0, 3));
    const float f = Random::value();
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2})) << "the upper end of an int range is excluded";
  EXPECT_GE(lo, 0.f);
  EXPECT_LE(hi, 1.f);
  // Equal int bounds leave nothing below the upper end, yet the call returns the lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  const float f = Random::Range(2.f, 2.f);
  EXPECT_EQ(f, 2.f) << "float ranges include both ends";

  Random::InitState(99);
  const float a = Random::Range(-1.f, 1.f);
  const int b = Random::Range(0, 1000);
  Random::InitState(99);
  // The draws must be repeated in the same order and with the same ranges, since each one moves
  // the shared state on.
  EXPECT_EQ(Random::Range(-1.f, 1.f), a);
  EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST_F(TransformTest, InputEdgesLastOneFrame) {
  Input::SetKey(KeyCode::E, true);
  Input::SetAxis("Horizontal", -1.f);
  Run(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
  EXPECT_TRUE(Input::GetKey(KeyCode::E));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.f);
  // The key is still held, so only the edge has gone: GetKeyDown lasts one frame and GetKey lasts
  // until release.
  Run(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
  EXPECT_TRUE(Input::GetKey(KeyCode::E));
  Input::SetKey(KeyCode::E, false);
  Run(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
  EXPECT_EQ(KeyFromName("Left Shift"), KeyCode::LeftShift);
  EXPECT_EQ(KeyName(KeyCode::Alpha1), "1");
}

}  // namespace
