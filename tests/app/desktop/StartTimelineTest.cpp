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
  std::thread([] { StartTimeline::MarkAside("beside"); }).join();
  StartTimeline::Mark("last");
  const std::string line = StartTimeline::Finish("Start: done");
  StartTimeline::Mark("after the start");

  const auto steps = StartTimeline::Steps();
  ASSERT_EQ(steps.size(), 4u) << "stamps after Finish() are not kept";
  EXPECT_EQ(steps[0].name, "first");
  EXPECT_EQ(steps[1].name, "on a worker");
  EXPECT_TRUE(steps[2].aside);
  EXPECT_GE(steps[0].at, before);
  EXPECT_GE(steps[1].at - steps[0].at, 0.03);

  // "Start: done 1.234 s after the process started: first 1234 ms, on a worker 30 ms,
  //  beside at 1264 ms, last 0 ms": the time is the last step's, and work aside does not split
  // the step it falls in.
  EXPECT_EQ(line.rfind("Start: done ", 0), 0u) << line;
  EXPECT_NE(line.find(" s after the process started: first "), std::string::npos) << line;
  auto millisecondsAfter = [&line](const std::string& label) {
    const size_t at = line.find(label);
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + label.size()));
  };
  const int worker = millisecondsAfter(", on a worker ");
  EXPECT_GE(worker, 30) << line;
  EXPECT_LT(worker, 5000) << line;
  EXPECT_NEAR(millisecondsAfter(", beside at "), steps[2].at * 1000.0, 1.0) << line;
  EXPECT_NEAR(millisecondsAfter(", last "), (steps[3].at - steps[1].at) * 1000.0, 1.0) << line;
  EXPECT_NEAR(std::stod(line.substr(12)), steps[3].at, 0.0006) << line;
  StartTimeline::Clear();
}

}  // namespace
}  // namespace sf::desktop
