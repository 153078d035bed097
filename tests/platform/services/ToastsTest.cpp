/*
 * Follows two toasts from being shown to running out and checks the history and the log line they
 * leave. Toasts and the clock are process-wide, so the test resets both before and after.
 */
#include "platform/services/Toasts.h"

#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace sf {
namespace {

TEST(Toasts, ShownForTwoSecondsOfUnscaledTimeAndKeptInHistory) {
  Debug::SetEcho(false);
  Debug::ClearRecord();
  Toasts::Clear();
  Time::Reset();
  Time::setTimeScale(0.f);  // a paused game still lets toasts run out

  // BeginFrame takes the length of a frame, not a clock reading. After frames of 1 and 1.5 s the
  // toasts are shown at 1.0 and 2.5, and so end at 3.0 and 4.5.
  Time::BeginFrame(1.f);
  Toasts::Show("Reward hase added");
  Time::BeginFrame(1.5f);
  Toasts::Show("Video ad not available at this time");

  // Asking about a given moment leaves the clock where it is.
  auto at = [](double t) { return Toasts::Active(t); };
  ASSERT_EQ(at(2.5).size(), 2u);
  EXPECT_EQ(at(2.5)[0].text, "Reward hase added");
  EXPECT_DOUBLE_EQ(at(2.5)[0].remainingSeconds, 0.5);
  EXPECT_DOUBLE_EQ(at(2.5)[1].remainingSeconds, 2.0);
  ASSERT_EQ(at(3.0).size(), 1u) << "gone exactly at two seconds";
  EXPECT_EQ(at(3.0)[0].text, "Video ad not available at this time");
  EXPECT_TRUE(at(4.5).empty());
  EXPECT_EQ(Toasts::Active().size(), 2u) << "now is 2.5 s of unscaled time";

  auto history = Toasts::History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_DOUBLE_EQ(history[0].shownAt, 1.0);
  EXPECT_EQ(history[1].text, "Video ad not available at this time");
  EXPECT_TRUE(Debug::Contains("Toast: Reward hase added"));

  Toasts::Clear();
  EXPECT_TRUE(Toasts::History().empty());
  Time::Reset();
}

}  // namespace
}  // namespace sf
