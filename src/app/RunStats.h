#pragma once
// The figures of a long run, one line every N frames, for watching memory and speed over an hour:
//   "Stats: frame 3600, 60.0 s of play, scene 'Main_Scene 1', resident 51234 kB, 5387 objects,
//    frame time median 0.95 ms, slowest 12.31 ms"
// The frame time is the wall time of one frame (the world's step, and in a window its drawing),
// the median over the N frames; the resident memory is the process's at the line.
#include <string>
#include <vector>

namespace sf {
class World;
}

namespace sf::app {

class RunStats {
public:
  /// A line every `framesPerLine` frames; 0 never prints.
  explicit RunStats(int framesPerLine);

  /// One more frame, which took `wallSeconds`; after every N-th the line goes to stdout.
  void AddFrame(const World& world, double wallSeconds);

  /// The line for the frames kept since the last one (what AddFrame prints).
  std::string Line(const World& world) const;

  /// This process's resident memory in kilobytes; -1 where the system does not tell.
  static long ResidentKilobytes();

private:
  int every_;
  long long frames_ = 0;         // frames added since the run began
  std::vector<double> times_;    // wall seconds of the frames since the last line
};

}  // namespace sf::app
