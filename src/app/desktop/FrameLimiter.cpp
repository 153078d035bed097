#include "app/desktop/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace sf::desktop {
namespace {
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double FrameLimiter::WaitSeconds(double now, int targetFps) const {
  if (targetFps <= 0 || next_ < 0.0) return 0.0;
  return next_ > now ? next_ - now : 0.0;
}

void FrameLimiter::FrameStarted(double now, int targetFps) {
  if (targetFps <= 0) {
    next_ = -1.0;
    return;
  }
  const double period = 1.0 / targetFps;
  // Keep a steady cadence while on time; after a hitch (more than a frame behind) start afresh.
  if (next_ < 0.0 || now - next_ > period) next_ = now + period;
  else next_ += period;
}

void FrameLimiter::Pace(int targetFps) {
  const double wait = WaitSeconds(SteadyNow(), targetFps);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  FrameStarted(SteadyNow(), targetFps);
}

}  // namespace sf::desktop
