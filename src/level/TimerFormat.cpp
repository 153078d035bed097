#include "level/TimerFormat.h"

#include <cmath>
#include <cstdlib>

long long TimerFormat::RoundHalfToEven(double value) {
  const double down = std::floor(value);
  const double rest = value - down;
  long long r = static_cast<long long>(down);
  if (rest > 0.5) return r + 1;
  if (rest < 0.5) return r;
  return (r % 2 == 0) ? r : r + 1;
}

std::string TimerFormat::TwoDigits(long long value) {
  std::string digits = std::to_string(std::llabs(value));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

TimerFormat::Parts TimerFormat::Split(float seconds) {
  // Work in double: the float value itself is what the timer holds, the arithmetic must not add
  // its own rounding on top (179.2f has to stay 2 minutes and 59.2 seconds).
  const double t = seconds > 0.f ? static_cast<double>(seconds) : 0.0;
  long long minutes = static_cast<long long>(std::floor(t / 60.0));
  long long rest = RoundHalfToEven(std::fmod(t, 60.0));
  if (rest >= 60) {
    rest -= 60;
    ++minutes;
  }
  return {TwoDigits(minutes), TwoDigits(rest)};
}

std::string TimerFormat::Format(float seconds) {
  const Parts p = Split(seconds);
  return p.minutes + ":" + p.seconds;
}

