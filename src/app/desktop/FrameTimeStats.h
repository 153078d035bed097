#pragma once
// Frame times of the last frames, for the F3 overlay and the frame-rate benchmark run.
#include <cstddef>
#include <vector>

namespace sf::desktop {

class FrameTimeStats {
public:
  /// Keeps the last `capacity` frames (0 keeps all of them).
  explicit FrameTimeStats(size_t capacity = 240) : capacity_(capacity) {}
  void Add(double seconds);
  void Clear();
  size_t Count() const { return times_.size(); }
  /// Median frame time, seconds; 0 with no frames.
  double Median() const { return Percentile(0.5); }
  /// The frame time that `fraction` (0..1) of the frames do not exceed (nearest rank), seconds.
  double Percentile(double fraction) const;
  /// Frames per second over the kept frames (count / total time); 0 with no frames.
  double FramesPerSecond() const;

private:
  size_t capacity_;
  size_t next_ = 0;  ///< where the next time goes once the ring is full
  std::vector<double> times_;
};

}  // namespace sf::desktop
