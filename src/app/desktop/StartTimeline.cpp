#include "app/desktop/StartTimeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace sf::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// How long before this call the process started: field 22 of /proc/self/stat is its start in
// clock ticks since boot, on the clock CLOCK_BOOTTIME reads. Negative when unreadable.
double ProcessAge() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1.0;
  const size_t close = stat.rfind(')');  // the command name may hold spaces and parentheses
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {}
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1.0;
  timespec boot{};
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1.0;
  const double age = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9 -
                     static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  return age >= 0.0 ? age : -1.0;
}

struct Timeline {
  std::mutex mutex;
  Clock::time_point origin;  ///< when the process started, on the steady clock
  std::vector<StartTimeline::Step> steps;
  std::atomic<bool> finished{false};
  Timeline() {
    const Clock::time_point now = Clock::now();
    const double age = ProcessAge();
    origin = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(age > 0.0 ? age : 0.0));
  }
};

Timeline& Shared() {
  static Timeline state;
  return state;
}

// The clock starts with the program's static objects, so the first stamp is as early as it gets.
[[maybe_unused]] const bool kStarted = (Shared(), true);

}  // namespace

double StartTimeline::Now() {
  return std::chrono::duration<double>(Clock::now() - Shared().origin).count();
}

namespace {
void Stamp(std::string_view name, bool aside) {
  Timeline& s = Shared();
  if (s.finished.load(std::memory_order_relaxed)) return;  // stamped every frame, kept only for the first
  const double at = StartTimeline::Now();
  std::lock_guard lock(s.mutex);
  s.steps.push_back({std::string(name), at, aside});
}
}  // namespace

void StartTimeline::Mark(std::string_view step) { Stamp(step, false); }
void StartTimeline::MarkAside(std::string_view work) { Stamp(work, true); }

std::vector<StartTimeline::Step> StartTimeline::Steps() {
  Timeline& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.steps;
}

std::string StartTimeline::Summary(std::string_view what) {
  const std::vector<Step> steps = Steps();
  double end = 0.0;
  for (const Step& s : steps)
    if (!s.aside) end = s.at;
  char head[128];
  std::snprintf(head, sizeof head, " %.3f s after the process started", steps.empty() ? Now() : end);
  std::string line = std::string(what) + head;
  double last = 0.0;
  for (size_t i = 0; i < steps.size(); ++i) {
    char part[48];
    if (steps[i].aside) {
      std::snprintf(part, sizeof part, " at %.0f ms", steps[i].at * 1000.0);
    } else {
      std::snprintf(part, sizeof part, " %.0f ms", std::max(0.0, steps[i].at - last) * 1000.0);
      last = steps[i].at;
    }
    line += (i == 0 ? ": " : ", ") + steps[i].name + part;
  }
  return line;
}

std::string StartTimeline::Finish(std::string_view what) {
  std::string line = Summary(what);
  Shared().finished = true;
  return line;
}

void StartTimeline::Clear() {
  Timeline& s = Shared();
  std::lock_guard lock(s.mutex);
  s.steps.clear();
  s.finished = false;
}

}  // namespace sf::desktop
