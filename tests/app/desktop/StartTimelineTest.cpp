// The start's timeline: steps stamped in order, what each took, and nothing after the start.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/desktop/StartTimeline.h"

namespace sf::desktop {
namespace {

TEST(StartTimelineTest, StepsTakeTheTimeSinceTheLastStampAndTheStartEndsAtFinish) {
  StartTimeline::Clear();
  const double before = StartTimeline::Now();
  EXPECT_GT(before, 0.0) << "the clock runs from the start of the process, before main";
  StartTimeline::Mark("first");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::thread([] { StartTimeline::Mark("on a worker"); }).join();
  const std::string line = StartTimeline::Finish("Start: done");
  StartTimeline::Mark("after the start");

  const auto steps = StartTimeline::Steps();
  ASSERT_EQ(steps.size(), 2u) << "stamps after Finish() are not kept";
  EXPECT_EQ(steps[0].name, "first");
  EXPECT_EQ(steps[1].name, "on a worker");
  EXPECT_GE(steps[0].at, before);
  EXPECT_GE(steps[1].at - steps[0].at, 0.03);

  // "Start: done 1.234 s after the process started: first 1234 ms, on a worker 30 ms"
  EXPECT_EQ(line.rfind("Start: done ", 0), 0u) << line;
  EXPECT_NE(line.find(" s after the process started: first "), std::string::npos) << line;
  const size_t worker = line.find(", on a worker ");
  ASSERT_NE(worker, std::string::npos) << line;
  const int ms = std::stoi(line.substr(worker + 14));
  EXPECT_GE(ms, 30) << line;
  EXPECT_LT(ms, 5000) << line;
  StartTimeline::Clear();
}

}  // namespace
}  // namespace sf::desktop
