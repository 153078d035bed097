/*
 * Checks the small components that spin menu models, buttons and coins, the curve one of them
 * follows, and the button that asks to quit. What matters for the spinners is whether they turn by
 * a fixed amount per frame or by elapsed time, so the tests pass their own frame lengths to Run
 * and compare rotations. Tests that go through several cases start each one in a new world with
 * the clock and input reset.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/AnimationCurve.h"
#include "player/CrocoRotate.h"
#include "player/PlayBtnRotate.h"
#include "player/Rotator.h"
#include "player/closedemo.h"
#include "player/coinrotate.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class RotatorTest : public test::WorldTest {
protected:
  // Lets a loop inside one test start over. The old world is destroyed before the clock and input
  // are reset, and pointers into it are no longer valid afterwards.
  void Fresh() {
    world.reset();
    Time::Reset();
    Input::Reset();
    world = std::make_unique<World>();
  }
};

TEST(AnimationCurveTest, InterpolatesBetweenKeysHoldsTheEndsAndLoopsWhenAsked) {
  AnimationCurve c({{0.f, 0.f}, {1.f, 10.f}, {2.f, 4.f}});
  struct Case {
    float t, v;
  };
  // At 1.5 s the value is halfway from 10 down to 4, which is 7. Times before the first key or
  // after the last take the value of that key.
  for (const Case& k : {Case{-1.f, 0.f}, Case{0.5f, 5.f}, Case{1.f, 10.f}, Case{1.5f, 7.f}, Case{9.f, 4.f}})
    EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.v) << k.t;
  c.loop = true;
  // The keys span 2 s, so 2.5 s wraps round to 0.5 s and gives 5 again.
  EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 5.f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.f), 0.f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(2.f).Evaluate(100.f), 2.f);
  c.AddKey(1.f, 20.f);  // replaces the key at 1 s
  EXPECT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.Evaluate(1.f), 20.f);
}

TEST_F(RotatorTest, TurnsByCurveTimesSpeedPerFrameOnAClockOfFrameTime) {
  GameObject* model = world->Create("MenuModel");
  Rotator* r = model->AddComponent<Rotator>();
  r->curve = AnimationCurve({{0.f, 0.f}, {1.f, 2.f}});
  r->speed = 3.f;
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(r->runningTime(), 0.25f);
  EXPECT_NEAR(model->transform()->eulerAngles().y, 0.5f * 3.f, 1e-3f);  // curve 0.5 at 0.25 s
  // The clock now stands at 1 s, where the curve gives 2, so this frame adds 6 degrees to the 1.5
  // already turned.
  Run(1, 0.75f);
  EXPECT_NEAR(model->transform()->eulerAngles().y, 1.5f + 2.f * 3.f, 1e-3f);
  Run(1, 0.001f);
  EXPECT_NEAR(model->transform()->eulerAngles().y, 7.5f + 6.f, 1e-3f) << "per frame, however short the frame";
}

TEST_F(RotatorTest, FlattensPitchAndRollInItsFirstFrameAndKeepsTheHeading) {
  GameObject* model = world->Create("MenuModel");
  model->transform()->setRotation(math::Euler(30.f, 100.f, -20.f));
  // Read back from the transform, so the check compares with the heading the model really reports.
  const float yaw0 = model->transform()->eulerAngles().y;
  Rotator* r = model->AddComponent<Rotator>();
  r->curve = AnimationCurve::Constant(1.f);
  r->speed = 2.f;
  Run();
  const Vec3 e = model->transform()->eulerAngles();
  EXPECT_NEAR(math::WrapAngle180(e.x), 0.f, 1e-3f);
  EXPECT_NEAR(math::WrapAngle180(e.z), 0.f, 1e-3f);
  EXPECT_NEAR(e.y, yaw0 + 2.f, 1e-3f);
  EXPECT_NEAR(glm::dot(model->transform()->up(), math::kUp), 1.f, 1e-5f);
}

// Spinners with a fixed step turn the same over ten frames at 60 or 30 fps. The others turn twice
// as far at 30 fps: a coin at 1.2 makes 2 degrees per frame at 60 fps, so 20 in ten frames, but 40
// at 30 fps.
TEST_F(RotatorTest, FixedStepSpinnersFollowTheFrameRateAndCoinsFollowTheFrameTime) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> add;
    Vec3 axis;              // own axis it turns about
    float perFrameAt60;     // degrees per frame at 60 fps
    bool perSecond;         // rate follows frame time
  };
  const Case cases[] = {
      {"CrocoRotate", [](GameObject* o) { o->AddComponent<CrocoRotate>(); }, math::kUp, 1.f, false},
      {"PlayBtnRotate", [](GameObject* o) { o->AddComponent<PlayBtnRotate>()->rotate = -2.f; }, math::kForward, -2.f, false},
      {"coinrotate", [](GameObject* o) { o->AddComponent<coinrotate>()->Rotationyaxis = 1.2f; }, math::kUp, 2.f, true},
      {"coinrotate x", [](GameObject* o) { o->AddComponent<coinrotate>()->Rotationxaxis = 0.6f; }, math::kRight, 1.f, true},
  };
  for (const Case& c : cases) {
    for (float fps : {60.f, 30.f}) {
      Fresh();
      GameObject* o = world->Create(c.what);
      c.add(o);
      Run(10, 1.f / fps);
      const float expected = 10.f * c.perFrameAt60 * (c.perSecond ? 60.f / fps : 1.f);
      const Quat want = math::AngleAxis(expected, c.axis);
      // Comparing whole rotations checks the axis and the amount together; the right angle about a
      // wrong axis fails too.
      EXPECT_NEAR(math::Angle(o->transform()->rotation(), want), 0.f, 0.02f) << c.what << " at " << fps;
    }
  }
}

TEST_F(RotatorTest, CloseDemoAsksTheGameToQuit) {
  GameObject* button = world->Create("Exit");
  button->AddComponent<closedemo>();
  ASSERT_FALSE(Application::quitRequested());
  EXPECT_EQ(button->SendMessage("CloseDemo"), 1);
  EXPECT_TRUE(Application::quitRequested());
  // The quit request is static, so it has to be cleared or later tests would find it already set.
  Application::ResetQuit();
}

}  // namespace
