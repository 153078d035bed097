/*
 * Moves the shared clock on one frame at a time, counting negative input as zero and applying
 * timeScale.
 */
#include "platform/core/Time.h"

namespace sf {

void Time::BeginFrame(float unscaledSeconds) {
  if (unscaledSeconds < 0.f) unscaledSeconds = 0.f;
  s_.unscaledDeltaTime = unscaledSeconds;
  s_.deltaTime = unscaledSeconds * s_.timeScale;
  s_.unscaledTime += unscaledSeconds;
  s_.time += s_.deltaTime;
  ++s_.frameCount;
}

void Time::Reset() { s_ = detail::TimeState{}; }

}  // namespace sf
