// The log's record in memory: bounded to the latest lines, while the warning and error counts
// that a run reports at its end still cover every line.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"

namespace {

using sf::Debug;
using sf::LogLevel;

TEST(DebugRecordTest, KeepsTheLatestLinesAndCountsEveryWarningAndError) {
  Debug::SetEcho(false);
  Debug::ClearRecord();
  Debug::LogError("the first line, an error");
  Debug::LogWarning("a warning");
  for (int i = 0; i < 5000; ++i) Debug::Log("line " + std::to_string(i));
  const auto record = Debug::Record();
  EXPECT_EQ(record.size(), 1000u);
  EXPECT_EQ(record.back().text, "line 4999");
  EXPECT_EQ(record.front().text, "line 4000");
  EXPECT_FALSE(Debug::Contains("the first line"));
  EXPECT_EQ(Debug::CountOf(LogLevel::Error), 1) << "a dropped error still counts";
  EXPECT_EQ(Debug::CountOf(LogLevel::Warning), 1);
  Debug::ClearRecord();
  EXPECT_EQ(Debug::CountOf(LogLevel::Error), 0);
  EXPECT_TRUE(Debug::Record().empty());
  Debug::SetEcho(true);
}

}  // namespace
