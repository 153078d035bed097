/*
 * Checks that the debug log keeps lines in order with their level and text, and counts by partial
 * match: "sec" finds "second".
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"

TEST(DebugLog, RecordsLinesWithTheirLevel) {
  sf::Debug::SetEcho(false);
  sf::Debug::ClearRecord();
  sf::Debug::LogWarning("first");
  sf::Debug::LogError("second");
  auto rec = sf::Debug::Record();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].level, sf::LogLevel::Warning);
  EXPECT_EQ(rec[1].text, "second");
  EXPECT_EQ(sf::Debug::Count("sec"), 1);
}
