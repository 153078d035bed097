// The soak's checks (scripts/soak-check) on small recorded runs: ten minutes of "Stats: ..." lines
// as the game prints them, in which each level's scene holds a different amount of memory and takes
// a different time a frame, so that only samples of the same level say whether the run grew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/ScratchDir.h"
#include "support/GameProcess.h"

namespace {

// What each level's scene holds and costs a frame: 13 MB and a factor of two between the smallest
// and the largest.
const std::map<int, std::pair<long, double>> kLevels = {
    {1, {97000, 20.0}}, {2, {94000, 30.0}}, {3, {99000, 36.0}}, {4, {88000, 22.0}}, {5, {101000, 40.0}}};

// The levels' starts (minute of play, level), the bot's loop with its replays. Minute 5 falls on
// the smallest level and minute 10 on a larger one, and the last five minutes play the slower
// levels: minute 5 against the end is +12.5 % and the minutes' frame times +64 % with nothing
// growing or slowing down.
const std::vector<std::pair<double, int>> kReplaysLate = {{0.3, 1}, {1.2, 2}, {1.9, 2}, {2.8, 3}, {3.6, 4}, {4.4, 4},
                                                           {5.3, 5}, {6.1, 5}, {7.0, 1}, {7.7, 2}, {8.4, 2}, {9.3, 3}};
// A slow run: after minute 5 only level 5, played once and never before.
const std::vector<std::pair<double, int>> kNoReplayLate = {{0.3, 1}, {1.5, 2}, {2.8, 3}, {4.4, 4}, {6.5, 5}};

struct SoakRun {
  const char* what;
  double leakKbPerMinute = 0;    // added to every sample, minute by minute
  double slowdownPerMinute = 0;  // fraction added to every frame time per minute of play
  const std::vector<std::pair<double, int>>* starts = &kReplaysLate;
  int minutes = 10;              // minute lines printed (10 are asked for)
  bool errorInLog = false;
  bool levelEnds = true;
  const char* failure = nullptr;  // the check that fails, or none
};

std::string Line(double minute, const std::string& why, int level, long own, double ms) {
  char line[400];
  std::snprintf(line, sizeof line,
                "Stats: frame %d, %.1f s of play, %s, scene 'Main_Scene 1', level %d, resident %ld kB, anonymous %ld kB, "
                "heap %ld kB, 5460 objects, frame time median %.3f ms, slowest %.2f ms\n",
                static_cast<int>(minute * 2400), minute * 60, why.c_str(), level, own + 21000, own, own - 12000, ms, ms * 4);
  return line;
}

// The game's output for `run`: a level's line at each start and at its end (a little before the
// next start), a bot line after each end, and a minute's line with the level then on screen.
std::string GameOut(const SoakRun& run) {
  auto own = [&](int level, double minute) { return kLevels.at(level).first + static_cast<long>(run.leakKbPerMinute * minute); };
  auto ms = [&](int level, double minute) { return kLevels.at(level).second * (1.0 + run.slowdownPerMinute * minute); };
  std::vector<std::pair<double, std::string>> lines;
  const auto& starts = *run.starts;
  for (size_t i = 0; i < starts.size(); ++i) {
    const auto [minute, level] = starts[i];
    lines.emplace_back(minute, Line(minute, "3 s into the level", level, own(level, minute), ms(level, minute)));
    const double end = i + 1 < starts.size() ? starts[i + 1].first - 0.1 : minute + 0.5;
    lines.emplace_back(end, Line(end, "end of the level", level, own(level, end), ms(level, end)));
    if (run.levelEnds) lines.emplace_back(end, "Bot: level " + std::to_string(level) + ", won, 100.0 s left of 180 s (55 %)\n");
  }
  for (int m = 1; m <= run.minutes; ++m) {
    int onScreen = starts.front().second;
    for (const auto& [minute, level] : starts)
      if (minute < m) onScreen = level;
    lines.emplace_back(m, Line(m, "every 60 s", onScreen, own(onScreen, m), ms(onScreen, m)));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [minute, text] : lines)
    if (minute <= run.minutes) out += text;
  return out;
}

std::string Check(const SoakRun& run, int& status) {
  const sf::test::ScratchDir dir;
  std::filesystem::create_directories(dir.File("data"));
  dir.Write("game.out", GameOut(run));
  dir.Write("data/shiftform.log", std::string("[1] [info] Scene loaded: Main_Scene 1\n") +
                                      (run.errorInLog ? "[2] [error] Prefs: the profile could not be saved\n" : ""));
  const auto r = sf::test::RunCommand("python3 " SHIFTFORM_SOURCE_DIR "/scripts/soak-check " + dir.path() + " 10 2>&1");
  status = r.status;
  return r.out;
}

TEST(SoakCheckTest, ComparesEachLevelWithItself) {
  const SoakRun runs[] = {
      {.what = "levels of different sizes and speeds, nothing growing"},
      {.what = "a slow rise within the allowance", .leakKbPerMinute = 100},
      {.what = "a leak of 300 kB a minute", .leakKbPerMinute = 300, .failure = "FAIL memory"},
      {.what = "no level played twice from before minute 5 on", .starts = &kNoReplayLate, .failure = "FAIL memory: no level was sampled twice"},
      {.what = "the same level 2 % slower each minute", .slowdownPerMinute = 0.02, .failure = "FAIL frame time"},
      {.what = "an error in the log", .errorInLog = true, .failure = "FAIL errors in the log: 1"},
      {.what = "a minute missing", .minutes = 9, .failure = "FAIL: 9 of 10 minutes"},
      {.what = "no level end", .levelEnds = false, .failure = "FAIL level ends: 0"},
  };
  for (const SoakRun& run : runs) {
    SCOPED_TRACE(run.what);
    int status = -1;
    const std::string out = Check(run, status);
    if (!run.failure) {
      EXPECT_EQ(status, 0) << out;
      EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(std::string("\n") + run.failure), std::string::npos) << out;
  }
}

// The comparisons of single minutes are still shown, and with levels of different sizes and speeds
// on screen they are off by what the levels hold and cost: the flat run above reads +12.5 % of
// memory and +64 % of frame time there.
TEST(SoakCheckTest, ShowsTheSingleMinutesBesideTheChecks) {
  int status = -1;
  const std::string out = Check({.what = "flat"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("minute 5 88000 kB (level 4), end 99000 kB (level 3): +12.50 %"), std::string::npos) << out;
  EXPECT_NE(out.find("22.000 ms over the first 5 (levels started: 1, 2, 2, 3, 4, 4), 36.000 ms over the last 5 (5, 5, 1, 2, 2, 3): +63.6 %"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("+0.0 kB a minute of play, +0.00 % over minutes 5 to 10"), std::string::npos) << out;
}

}  // namespace
