/*
 * Keeps one mutex-guarded history of shown toasts and works out at each query, from the times they
 * were shown, which are still on screen, so nothing has to expire them.
 */
#include "platform/services/Toasts.h"

#include <mutex>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace sf {
namespace {

struct State {
  std::mutex m;
  std::vector<ToastShown> history;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Toasts::Show(const std::string& text) {
  Debug::Log("Toast: " + text);
  std::lock_guard lock(S().m);
  S().history.push_back({text, Time::unscaledTime()});
}

std::vector<ActiveToast> Toasts::Active(double now) {
  std::lock_guard lock(S().m);
  std::vector<ActiveToast> out;
  auto& h = S().history;
  for (const ToastShown& t : h) {
    // A toast shown at 5.0 has 0.5 s left at 6.5 and drops out at exactly 7.0, where the remainder
    // is 0.
    double remaining = t.shownAt + kDurationSeconds - now;
    if (remaining > 0) out.push_back({t.text, remaining});
  }
  return out;
}

std::vector<ActiveToast> Toasts::Active() { return Active(Time::unscaledTime()); }

std::vector<ToastShown> Toasts::History() {
  std::lock_guard lock(S().m);
  return S().history;
}

void Toasts::Clear() {
  std::lock_guard lock(S().m);
  S().history.clear();
}

}  // namespace sf
