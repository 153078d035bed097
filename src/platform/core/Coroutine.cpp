/*
 * Records on a sequence's runner what it waits for and which frame to resume.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace sf::detail {

void WaitAwaiter::Arm(CoRunner* r, std::coroutine_handle<> h) {
  if (!r) {
    Debug::LogError("A timed sequence waited without being started on a behaviour; start it with StartCoroutine.");
    return;
  }
  r->resumeAt = h;
  r->wait = kind;
  switch (kind) {
    // Stored as a point in time, not a countdown: 2 seconds awaited at time 10 gives 12.
    case WaitKind::Seconds: r->until = Time::time() + seconds; break;
    case WaitKind::RealSeconds: r->until = Time::unscaledTime() + seconds; break;
    case WaitKind::NextFrame: r->frame = Time::frameCount(); break;
    case WaitKind::Until: r->predicate = std::move(predicate); break;
    default: break;
  }
}

}  // namespace sf::detail
