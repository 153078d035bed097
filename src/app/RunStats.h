#pragma once
// The figures of a long run, one line every so many seconds of play (unscaled game time: at the
// headless 1/60 s step a minute is 3,600 frames), for watching memory and speed over an hour:
//   "Stats: frame 3600, 60.0 s of play, scene 'Main_Scene 1', resident 51234 kB, anonymous
//    36100 kB, heap 30120 kB, 5387 objects, frame time median 0.950 ms, slowest 12.31 ms"
// The frame time is the wall time of one frame (the world's step, and in a window its drawing),
// the median over the frames since the last line. Of the resident memory, the anonymous part is the
// process's own data (the rest are pages of the program and its libraries, which the system drops
// and reads back as it needs); the heap is what the program holds allocated (memory the allocator
// keeps for reuse is resident but not heap).
#include <string>

#include "app/desktop/FrameTimeStats.h"

namespace sf {
class World;
}

namespace sf::app {

class RunStats {
public:
  /// A line every `secondsPerLine` seconds of play; 0 never prints.
  explicit RunStats(double secondsPerLine);

  /// One more frame, which took `wallSeconds`; once the next line is due it goes to stdout.
  void AddFrame(const World& world, double wallSeconds);

  /// The line for the frames kept since the last one (what AddFrame prints).
  std::string Line(const World& world) const;

  /// This process's resident memory in kilobytes, all of it or (`anonymous`) its own data only;
  /// -1 where the system does not tell.
  static long ResidentKilobytes(bool anonymous = false);
  /// Kilobytes the program holds allocated from the C++ heap; -1 where the allocator does not tell.
  static long HeapKilobytes();

private:
  double every_;                 // seconds of play between two lines
  double due_;                   // the play time (Time::unscaledTime) of the next line
  long long frames_ = 0;         // frames added since the run began
  desktop::FrameTimeStats times_{0};  // wall seconds of the frames since the last line (all kept)
};

}  // namespace sf::app
