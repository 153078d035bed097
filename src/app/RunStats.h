#pragma once
// The figures of a long run, for watching memory and speed over an hour: one line every so many
// seconds of play (unscaled game time: at the headless 1/60 s step a minute is 3,600 frames),
//   "Stats: frame 3600, 60.0 s of play, every 60 s, scene 'Main_Scene 1', level 2, resident
//    51234 kB, anonymous 36100 kB, heap 30120 kB, 5387 objects, frame time median 0.950 ms,
//    slowest 12.31 ms"
// and two for every level played: at the same point of each, kSettleSeconds of play after its
// intro closed (the scene built, the robot's camera on, every enemy still there),
//   "Stats: frame 4310, 71.8 s of play, 3 s into the level, scene 'Main_Scene 1', level 3, ..."
// and at its end (won or lost), with the frame times of all its play since the intro closed:
//   "Stats: frame 6912, 115.2 s of play, end of the level, scene 'Main_Scene 1', level 3, ..."
// What the scene holds differs from level to level by several MB, so a minute's line depends on
// the level that happens to be on screen; two lines of the same level compare like with like. The
// point is a time of play rather than a count of frames: a window draws 12 to 40 frames a second as
// the machine's load goes, and the game 180 frames after the intro would be 5 s into the level at
// one rate and 15 s at the other, with the robot elsewhere and other things on screen.
// The level is the one played (the profile's "level"); "free mode" for the free mode's run and
// "no level" off the level's scene. The frame time is the wall time of one frame (the world's
// step, and in a window its drawing), the median over the frames since the last minute's line, or
// for a level's lines over its frames of play so far. Of the resident memory, the anonymous part
// is the process's own data (the rest are pages of the program and its libraries, which the
// system drops and reads back as it needs); the heap is what the program holds allocated (memory
// the allocator keeps for reuse is resident but not heap).
#include <cstdint>
#include <string>

#include "app/desktop/FrameTimeStats.h"

namespace sf {
class World;
}

namespace sf::app {

class RunStats {
public:
  /// Seconds of play (unscaled) after a level's intro closed before its first line is taken.
  static constexpr double kSettleSeconds = 3.0;

  /// A line every `secondsPerLine` seconds of play and one per level played; 0 never prints.
  explicit RunStats(double secondsPerLine);

  /// One more frame, which took `wallSeconds`; a line that is due goes to stdout.
  void AddFrame(const World& world, double wallSeconds);

  /// The line taken now for `why` ("every 60 s"), with the frame times in `times`.
  std::string Line(const World& world, const std::string& why, const desktop::FrameTimeStats& times) const;

  /// "level 3", "free mode" or "no level": the level on screen in `world`.
  static std::string LevelOnScreen(const World& world);

  /// This process's resident memory in kilobytes, all of it or (`anonymous`) its own data only;
  /// -1 where the system does not tell.
  static long ResidentKilobytes(bool anonymous = false);
  /// Kilobytes the program holds allocated from the C++ heap; -1 where the allocator does not tell.
  static long HeapKilobytes();

private:
  static void Print(const std::string& line);

  double every_;                 // seconds of play between two lines
  double due_;                   // the play time (Time::unscaledTime) of the next line
  long long frames_ = 0;         // frames added since the run began
  desktop::FrameTimeStats times_{0};  // wall seconds of the frames since the last timed line (all kept)
  enum LevelPhase { kBeforeIntroClosed, kPlaying, kSampled, kEnded };
  uint64_t level_ = 0;           // instance id of the level manager last seen; 0 before the first level
  LevelPhase levelPhase_ = kBeforeIntroClosed;  // where that level is: kSampled once its first line is out
  double introClosedAt_ = 0.0;   // Time::unscaledTime() when its intro closed
  desktop::FrameTimeStats levelTimes_{0};  // wall seconds of its frames of play
};

}  // namespace sf::app
