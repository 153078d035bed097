#include "app/RunStats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "level/MyGameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace sf::app {

RunStats::RunStats(double secondsPerLine) : every_(std::max(0.0, secondsPerLine)), due_(every_) {}

long RunStats::ResidentKilobytes(bool anonymous) {
  std::ifstream status("/proc/self/status");
  const std::string wanted = anonymous ? "RssAnon:" : "VmRSS:";
  std::string key;
  long kb = -1;
  while (status >> key) {
    if (key == wanted) {
      status >> kb;
      break;
    }
    status.ignore(1 << 16, '\n');
  }
  return kb;
}

long RunStats::HeapKilobytes() {
#if defined(__SANITIZE_ADDRESS__)
  return -1;  // the sanitizer's allocator serves the heap, and glibc's figures stay at 0
#elif defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
  return -1;
#endif
}

std::string RunStats::LevelOnScreen(const World& world) {
  const MyGameManager* gm = MyGameManager::Instance.get();
  if (!gm || world.activeSceneName() != MyGameManager::kGameplayScene) return "no level";
  if (gm->mode() == 1) return "free mode";
  return "level " + std::to_string(gm->playedLevel());
}

std::string RunStats::Line(const World& world, const std::string& why, const desktop::FrameTimeStats& times) const {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // Free pages the allocator keeps in its arenas (one per thread that allocated: llvmpipe's
  // raster threads and ours) count as the process's own until handed back, and how many it keeps
  // at a given minute depends on what the last frames freed: in a window that swung the sample by
  // up to 7 MB from minute to minute with nothing leaking. Handing them back first leaves what the
  // game holds, so a sample measures what a leak would grow.
  malloc_trim(0);
#endif
  const double median = times.Median(), slowest = times.Percentile(1.0);
  char line[480];
  std::snprintf(line, sizeof line,
                "Stats: frame %lld, %.1f s of play, %s, scene '%s', %s, resident %ld kB, anonymous %ld kB, heap %ld kB, %zu objects, frame time median %.3f ms, slowest %.2f ms",
                frames_, Time::unscaledTime(), why.c_str(), world.activeSceneName().c_str(), LevelOnScreen(world).c_str(),
                ResidentKilobytes(), ResidentKilobytes(true), HeapKilobytes(), world.AllObjects().size(), median * 1000.0,
                slowest * 1000.0);
  return line;
}

void RunStats::AddFrame(const World& world, double wallSeconds) {
  if (every_ <= 0.0) return;
  ++frames_;
  times_.Add(wallSeconds);
  // A level's two lines: kSettleSeconds of play after its intro closed, and at its end with the
  // frame times of all its play. A replay is a new level manager.
  const MyGameManager* gm = MyGameManager::Instance.get();
  if (gm && world.activeSceneName() == MyGameManager::kGameplayScene) {
    if (gm->instanceId() != level_) {
      level_ = gm->instanceId();
      levelPhase_ = kBeforeIntroClosed;
      levelTimes_.Clear();
    }
    if (levelPhase_ == kBeforeIntroClosed && gm->introDone()) {
      levelPhase_ = kPlaying;  // the frame that closed the intro is not one of its frames of play
      introClosedAt_ = Time::unscaledTime();
    } else if (levelPhase_ == kPlaying || levelPhase_ == kSampled) {
      levelTimes_.Add(wallSeconds);
      if (levelPhase_ == kPlaying && Time::unscaledTime() - introClosedAt_ >= kSettleSeconds - 1e-6) {
        char why[48];
        std::snprintf(why, sizeof why, "%g s into the level", kSettleSeconds);
        Print(Line(world, why, levelTimes_));
        levelPhase_ = kSampled;
      }
      if (MyGameManager::GameEnd) {
        Print(Line(world, "end of the level", levelTimes_));
        levelPhase_ = kEnded;
      }
    }
  }
  // A hair of slack: 3,600 steps of a float 1/60 s may sum to a whisker under 60 s.
  if (Time::unscaledTime() < due_ - 1e-6) return;
  while (due_ <= Time::unscaledTime() + 1e-6) due_ += every_;
  char why[48];
  std::snprintf(why, sizeof why, "every %g s", every_);
  Print(Line(world, why, times_));
  times_.Clear();
}

void RunStats::Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);  // a watcher reads the lines as they come
}

}  // namespace sf::app
