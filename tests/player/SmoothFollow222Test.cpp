/*
 * Checks how SmoothFollow222 moves its object towards a target and copies the target's rotation.
 * Each frame closes a fixed share of the gap, until the two are so close that following stops. The
 * tests place the follower on the x axis with the leader at the origin, so its x is the remaining
 * gap.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "player/SmoothFollow222.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class SmoothFollow222Test : public test::WorldTest {
protected:
  SmoothFollow222Test() {
    leader = world->Create("Leader");
    // The leader is turned so that a copied rotation can be told from the follower's initial one.
    leader->transform()->setRotation(math::Euler(0.f, 90.f, 0.f));
    follower = world->Create("Follower");
    follow = follower->AddComponent<SmoothFollow222>();
  }
  GameObject* leader = nullptr;
  GameObject* follower = nullptr;
  SmoothFollow222* follow = nullptr;
};

TEST_F(SmoothFollow222Test, WithoutATargetNothingMoves) {
  follower->transform()->setPosition({3.f, 0.f, 0.f});
  Run(10);
  EXPECT_EQ(follower->transform()->position(), Vec3(3.f, 0.f, 0.f));
  EXPECT_FLOAT_EQ(math::Angle(follower->transform()->rotation(), math::Identity()), 0.f);
}

// A gap of 10 becomes 9 and then 8.1 at both frame lengths. The rotation is taken over whole, not
// by a tenth.
TEST_F(SmoothFollow222Test, ClosesATenthOfTheGapEachFrameWhateverTheFrameTime) {
  follow->target = leader->transform();
  for (float dt : {1.f / 60.f, 1.f / 20.f}) {
    follower->transform()->setPosition({10.f, 0.f, 0.f});
    Run(1, dt);
    EXPECT_NEAR(follower->transform()->position().x, 9.f, 1e-5f) << dt;
    Run(1, dt);
    EXPECT_NEAR(follower->transform()->position().x, 8.1f, 1e-5f) << dt;
    EXPECT_NEAR(math::Angle(follower->transform()->rotation(), leader->transform()->rotation()), 0.f, 0.01f)
        << "takes the target's rotation";
  }
}

TEST_F(SmoothFollow222Test, StopsMovingAndCopyingTheRotationOnceAtTheTarget) {
  follow->target = leader->transform();
  struct Case {
    float gap;  // along x; squared against the 1e-10 threshold
    bool follows;
  };
  // Squared, the gaps are 1e-12 and 2.5e-11, both under the threshold, and 4e-10, which is over
  // it.
  for (const Case& c : {Case{1e-6f, false}, Case{5e-6f, false}, Case{2e-5f, true}}) {
    follower->transform()->setPosition({c.gap, 0.f, 0.f});
    follower->transform()->setRotation(math::Identity());
    Run();
    // An exact comparison is right here: a follower at rest must keep its position unchanged, to
    // the last bit.
    const bool moved = follower->transform()->position().x != c.gap;
    const bool turned = math::Angle(follower->transform()->rotation(), math::Identity()) > 1.f;
    EXPECT_EQ(moved, c.follows) << c.gap;
    EXPECT_EQ(turned, c.follows) << c.gap;
  }
}

}  // namespace
