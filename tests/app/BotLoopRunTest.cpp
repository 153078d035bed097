// The bot playing on from level end to level end (--bot-loop), as the long soak runs it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/store/ScratchDir.h"
#include "support/GameProcess.h"

namespace {

using sf::test::RunGame;

std::vector<std::smatch> All(const std::string& text, const std::regex& re) {
  std::vector<std::smatch> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) out.push_back(*it);
  return out;
}

// From a fresh profile's default start the bot clicks through the menus, plays level 1, presses
// on from its end panel, plays the next level to its end and presses on again; the figures of each
// minute of play come out as it goes.
TEST(BotLoopRunTest, PlaysOnThroughTwoLevelEnds) {
  const sf::test::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const auto run = RunGame("--headless --bot-loop --frames 9600 --stats-every 60 --data-dir " + dir.path() + "/data");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto ends = All(run.out, std::regex(R"(Bot: level ([0-9]+), (won|lost), )"));
  ASSERT_GE(ends.size(), 2u) << run.out;
  EXPECT_EQ(ends[0][1], "1");
  // A won level goes on with Next mission, a lost one with Try again.
  EXPECT_EQ(ends[1][1], ends[0][2] == "won" ? "2" : "1") << run.out;
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(run.out, summary, std::regex(R"(Bot: ([0-9]+) level ends continued \(Next ([0-9]+), Replay ([0-9]+), )")))
      << run.out;
  EXPECT_GE(std::stoi(summary[1]), 2) << run.out;
  EXPECT_GE(std::stoi(summary[2]) + std::stoi(summary[3]), 2) << "each level end was left by a press";
  EXPECT_EQ(run.out.find("unfinished"), std::string::npos) << "playing on, the run reports level ends, not one level";

  const auto minutes = All(run.out, std::regex(R"(Stats: frame ([0-9]+), [0-9.]+ s of play, every 60 s, scene '[^']+', (level [0-9]+|no level), resident ([0-9]+) kB, anonymous [0-9]+ kB, heap -?[0-9]+ kB, ([0-9]+) objects, frame time median [0-9.]+ ms)"));
  ASSERT_EQ(minutes.size(), 2u) << "one line a minute (3,600 frames): " << run.out;
  EXPECT_EQ(minutes[0][1], "3600");
  EXPECT_EQ(minutes[1][1], "7200");
  for (const auto& m : minutes) {
    EXPECT_GT(std::stol(m[3]), 1000) << "resident memory in kB";
    EXPECT_GT(std::stoi(m[4]), 0);
  }
  // And one line at the same point of each level played, which says the level: the one that the
  // bot's result line then names.
  const auto starts = All(run.out, std::regex(R"(Stats: frame [0-9]+, [0-9.]+ s of play, 3 s into the level, scene 'Main_Scene 1', level ([0-9]+), resident [0-9]+ kB, )"));
  ASSERT_GE(starts.size(), ends.size()) << run.out;
  for (size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(starts[i][1], ends[i][1]) << "level start " << i << ": " << run.out;
}

// A run that never gets through one level has nothing to show for playing on and fails.
TEST(BotLoopRunTest, NoLevelEndFailsTheRun) {
  const sf::test::ScratchDir dir;
  const auto run = RunGame("--headless --bot-loop --frames 120 --data-dir " + dir.path() + "/data");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Bot: 0 level ends continued"), std::string::npos) << run.out;
}

}  // namespace
