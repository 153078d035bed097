#pragma once
// Paces frames to a target rate when vsync does not. Works on a caller-given clock (seconds) so
// the pacing itself can be checked without sleeping.
namespace sf::desktop {

class FrameLimiter {
public:
  /// Seconds to wait at time `now` before the next frame may start, for `targetFps` frames per
  /// second; 0 when there is no target (<= 0) or the frame is already late.
  double WaitSeconds(double now, int targetFps) const;
  /// Marks that a frame started at `now`. A frame that ran late restarts the schedule rather than
  /// rushing the next frames to catch up.
  void FrameStarted(double now, int targetFps);
  /// Sleeps as needed and marks the frame (uses the steady clock).
  void Pace(int targetFps);

private:
  double next_ = -1.0;  ///< when the next frame is due, seconds; < 0 before the first frame
};

}  // namespace sf::desktop
