#pragma once
// The "mm:ss" text of the level timer and of the level-complete panel.
//
// Minutes are the whole minutes (floor of seconds / 60), seconds the rest rounded to the nearest
// whole second with a half going to the even neighbour (59.5 -> 60, 58.5 -> 58), both written with
// at least two digits. A rest that rounds up to 60 is carried into the minutes, so 119.6 s reads
// "02:00" and never "01:60".
#include <string>

class TimerFormat {
public:
  struct Parts {
    std::string minutes;  ///< "00" format: at least two digits
    std::string seconds;  ///< "00" format, 00..59
  };

  /// The two parts for `seconds` (seconds of time, 0 or more; negative times read as 0).
  static Parts Split(float seconds);
  /// "mm:ss" for `seconds`.
  static std::string Format(float seconds);
  /// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
  static long long RoundHalfToEven(double value);
  /// `value` in decimal with at least two digits ("07", "12", "123"; "-03").
  static std::string TwoDigits(long long value);
};

