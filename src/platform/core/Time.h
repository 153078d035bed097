#pragma once
// Frame time as the behaviours see it. The frame loop (World::Step) is the only writer.
#include <cstdint>

namespace sf {

namespace detail {
struct TimeState {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float timeScale = 1.f;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  float fixedDeltaTime = 1.f / 60.f;
};
}  // namespace detail

class Time {
public:
  /// Seconds of scaled time that the current frame covers (0 while timeScale is 0).
  static float deltaTime() { return s_.deltaTime; }
  /// Seconds of wall time that the current frame covers, unaffected by timeScale.
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  /// Scaled seconds since the world started.
  static double time() { return s_.time; }
  /// Unscaled seconds since the world started.
  static double unscaledTime() { return s_.unscaledTime; }
  /// Factor from wall time to scaled time: 1 is normal speed, 0 freezes scaled time.
  static float timeScale() { return s_.timeScale; }
  /// Sets the time scale; negative values are taken as 0.
  static void setTimeScale(float scale) { s_.timeScale = scale < 0.f ? 0.f : scale; }
  /// Number of frames begun since the world started (the first frame is 1).
  static int64_t frameCount() { return s_.frameCount; }
  /// Frames per second the front end aims for when vsync is off; -1 means no limit.
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  /// Seconds of scaled time per physics step.
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }

  /// Starts a new frame of `unscaledSeconds` wall time. Called by the frame loop only.
  static void BeginFrame(float unscaledSeconds);
  /// Back to the state of a fresh start (tests, a new world).
  static void Reset();

private:
  static inline detail::TimeState s_{};
};

}  // namespace sf
