// The game's own bot, run as players and scripts run it, and recorded runs played back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/GameProcess.h"
#include "support/RunFolderTest.h"

namespace {

using sf::test::RunGame;
using sf::test::RunGameBinary;

class BotRunTest : public sf::test::RunFolderTest {
protected:
  // The dump with the run's own data folder named alike, the one thing two runs may not share.
  static std::string DumpOf(const std::string& path, const std::string& dataDir) {
    return std::regex_replace(Read(path), std::regex(dataDir), "DATA");
  }
  static constexpr const char* kLevelOne =
      " --scene 'Main_Scene 1' --set-int gameMode=2 --set-int itemselected=1 --set-int level=1 --set-int TutOnce=1";
  struct Case {
    const char* profile;  // --set-* options of the profile played
    int level, seconds, enemies;
  };
  // The run won its level with a fifth of the time left, at least a shot an enemy.
  static void ExpectWon(const sf::test::GameRun& run, const Case& c) {
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string level = std::to_string(c.level), seconds = std::to_string(c.seconds), enemies = std::to_string(c.enemies);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("Bot: level " + level + ", won, ([0-9.]+) s left of " + seconds +
                                                          R"( s \(([0-9]+) %\), health ([0-9]+)/700, ([0-9]+) shots, )" + enemies +
                                                          "/" + enemies + " enemies destroyed")))
        << run.out;
    EXPECT_GE(std::stoi(m[2]), 20) << "time left";
    EXPECT_GE(std::stoi(m[3]), 1);
    EXPECT_GE(std::stoi(m[4]), c.enemies) << "at least a shot an enemy";
  }
};

// From a fresh profile's default start: the splash, the privacy notice, Play, the first rig, the
// challenge mode and the profile's level are all clicked through, then the level is played to its
// end. Level 1 is the one a new player meets; level 4, the widest, is played by a profile that has
// opened it but never flown: the bot reads the first flight's lessons (they stop the clock until
// GOT IT) and clears the far corners of the city from the air.
TEST_F(BotRunTest, WinsFromTheSplashWithTimeToSpare) {
  for (const Case& c : {Case{"", 1, 180, 4}, Case{" --set-int levelUnlock=4 --set-int level=4", 4, 240, 10}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ExpectWon(RunGame("--headless --bot --data-dir " + dir + "/data" + std::to_string(c.level) + c.profile), c);
  }
}

// Every transforming rig is played, not only the first: the bot takes the robot the level shows.
TEST_F(BotRunTest, PlaysTheChosenRig) {
  ExpectWon(RunGame("--headless --bot --frames 3600 --data-dir " + dir + "/data --scene 'Main_Scene 1' --set-int gameMode=2 --set-int level=1 "
                    "--set-int TutOnce=1 --set-int itemselected=2 --set-string unlockedItems=0,1"),
            Case{"", 1, 180, 4});
}

// A bot that cannot reach its level's end says so and fails the run.
TEST_F(BotRunTest, AnUnfinishedLevelIsNoResult) {
  const auto run = RunGame("--headless --bot --frames 120 --data-dir " + dir + "/data" + kLevelOne);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Bot: level 1, unfinished,"), std::string::npos) << run.out;
}

// The bot plays through the input layer and nothing else: its recorded input alone, replayed
// without the bot on a fresh profile, wins the same level and ends in the same state (positions,
// texts, profile). Whatever the bot changed other than by pressing, moving and clicking - an
// object moved, a health set, a game call - would be missing from the replay and show in the dump.
TEST_F(BotRunTest, ItsRecordedInputAloneReplaysItsWonLevelToTheSameDump) {
  const std::string rec = dir + "/run.input";
  const auto played = RunGame("--headless --bot --frames 1500 --seed 7 --data-dir " + dir + "/a --record " + rec +
                              " --dump " + dir + "/a.json" + kLevelOne);
  ASSERT_EQ(played.status, 0) << played.out;
  ASSERT_NE(played.out.find("Bot: level 1, won,"), std::string::npos) << played.out;
  const std::string script = Read(rec);
  for (const char* line : {"#! --seed 7\n", "#! --scene Main_Scene 1\n", "#! --set-int level=1\n",
                           " click GameCanvas/InstructionPanel/btn_Done\n", " key down e\n", " key down f\n", " button down Fire1\n",
                           " axis Mouse X "})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script.substr(0, 600);

  const auto replayed = RunGame("--headless --data-dir " + dir + "/b --input " + rec + " --dump " + dir + "/b.json");
  ASSERT_EQ(replayed.status, 0) << replayed.out;
  EXPECT_EQ(replayed.out.find("Bot:"), std::string::npos) << "the replay plays the recording, not the bot";
  const std::smatch ran = [&] {
    std::smatch m;
    std::regex_search(played.out, m, std::regex("Ran [0-9]+ frames of 'Main_Scene 1'"));
    return m;
  }();
  ASSERT_FALSE(ran.empty()) << played.out;
  EXPECT_NE(replayed.out.find(ran.str()), std::string::npos) << replayed.out;
  const std::string a = DumpOf(dir + "/a.json", dir + "/a"), b = DumpOf(dir + "/b.json", dir + "/b");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the replay ended elsewhere than the bot's run";

  // The same start without the recorded input ends elsewhere: the dump shows what the input did.
  const auto idle = RunGame("--headless --frames 600 --seed 7 --data-dir " + dir + "/c --dump " + dir + "/c.json" + kLevelOne);
  ASSERT_EQ(idle.status, 0) << idle.out;
  EXPECT_NE(DumpOf(dir + "/c.json", dir + "/c"), a);
}

TEST_F(BotRunTest, RecordingToABadPathIsRefused) {
  const auto folder = RunGameBinary("--headless --frames 5 --data-dir " + dir + "/data --record " + dir + "/no/such/folder/run.input");
  EXPECT_EQ(folder.status, 2) << folder.out;
  EXPECT_NE(folder.out.find("cannot write the recording"), std::string::npos) << folder.out;
}

}  // namespace
