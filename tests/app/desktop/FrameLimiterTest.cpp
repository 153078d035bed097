#include <gtest/gtest.h>

#include "app/desktop/FrameLimiter.h"
#include "app/desktop/FrameTimeStats.h"

namespace sf::desktop {
namespace {

TEST(FrameLimiter, KeepsAStepCadenceAndRestartsAfterAHitch) {
  FrameLimiter l;
  EXPECT_DOUBLE_EQ(l.WaitSeconds(0.0, 50), 0.0) << "the first frame never waits";
  l.FrameStarted(0.0, 50);
  EXPECT_NEAR(l.WaitSeconds(0.005, 50), 0.015, 1e-9);
  // Started a little late: the next one is still due on the 20 ms grid.
  l.FrameStarted(0.021, 50);
  EXPECT_NEAR(l.WaitSeconds(0.030, 50), 0.010, 1e-9);
  // A long hitch: no burst of catch-up frames, the schedule restarts from now.
  l.FrameStarted(0.5, 50);
  EXPECT_NEAR(l.WaitSeconds(0.5, 50), 0.020, 1e-9);
  // No target: never waits.
  l.FrameStarted(0.6, -1);
  EXPECT_DOUBLE_EQ(l.WaitSeconds(0.6, -1), 0.0);
  EXPECT_DOUBLE_EQ(l.WaitSeconds(0.6, 0), 0.0);
}

TEST(FrameTimeStats, MedianPercentileAndRateOverTheLastFrames) {
  FrameTimeStats s(4);
  EXPECT_EQ(s.Median(), 0.0);
  EXPECT_EQ(s.FramesPerSecond(), 0.0);
  for (double t : {0.010, 0.020, 0.030, 0.040}) s.Add(t);
  EXPECT_DOUBLE_EQ(s.Median(), 0.020);
  EXPECT_DOUBLE_EQ(s.Percentile(0.99), 0.040);
  EXPECT_DOUBLE_EQ(s.Percentile(0.0), 0.010);
  EXPECT_NEAR(s.FramesPerSecond(), 4 / 0.1, 1e-9);
  // The oldest frame drops out once the window is full.
  s.Add(0.100);
  EXPECT_EQ(s.Count(), 4u);
  EXPECT_DOUBLE_EQ(s.Percentile(0.0), 0.020);
  EXPECT_DOUBLE_EQ(s.Percentile(1.0), 0.100);
}

}  // namespace
}  // namespace sf::desktop
