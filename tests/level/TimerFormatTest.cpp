/*
 * Checks how seconds become minute and second text: a table of times goes through Format, then the
 * rounding and padding helpers are tried alone, negatives included.
 */
#include "level/TimerFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TimerFormatTest, MinutesAndRoundedSecondsWithHalvesToEven) {
  // For 134.8 the rounded total is 135 s, which is 2 * 60 + 15 and so reads 02:15.
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {179.2f, "02:59"}, {59.4f, "00:59"},  {134.8f, "02:15"},  // the level timer and the panel
      {58.5f, "00:58"},  {57.5f, "00:58"},  {56.5f, "00:56"},  // a half goes to the even second
      {45.5f, "00:46"},  {0.4f, "00:00"},   {0.5f, "00:00"},    {1.5f, "00:02"},
      {600.f, "10:00"},  {6000.f, "100:00"},
      {59.5f, "01:00"},  {119.6f, "02:00"},  // a rest rounding to 60 is carried, never "01:60"
      {0.f, "00:00"},    {-3.f, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimerFormat::Format(c.seconds), c.text) << c.seconds << " s";
}

TEST(TimerFormatTest, RoundingAndDigits) {
  EXPECT_EQ(TimerFormat::RoundHalfToEven(2.5), 2);
  EXPECT_EQ(TimerFormat::RoundHalfToEven(3.5), 4);
  EXPECT_EQ(TimerFormat::RoundHalfToEven(2.51), 3);
  EXPECT_EQ(TimerFormat::RoundHalfToEven(-0.5), 0);
  EXPECT_EQ(TimerFormat::RoundHalfToEven(-1.5), -2);
  EXPECT_EQ(TimerFormat::TwoDigits(7), "07");
  EXPECT_EQ(TimerFormat::TwoDigits(123), "123");
  // The sign is not counted as a digit, so -3 is still padded with a zero.
  EXPECT_EQ(TimerFormat::TwoDigits(-3), "-03");
}

}  // namespace
