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
};

// From a fresh profile's default start: the splash, the privacy notice, Play, the first rig, the
// challenge mode and level 1 are all clicked through, then the level is played to its end.
TEST_F(BotRunTest, WinsLevelOneFromTheSplashWithTimeToSpare) {
  const auto run = RunGame("--headless --bot --data-dir " + dir + "/data");
  ASSERT_EQ(run.status, 0) << run.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(Bot: level 1, won, ([0-9.]+) s left of 180 s \(([0-9]+) %\), health ([0-9]+)/700, ([0-9]+) shots, 4/4 enemies destroyed)")))
      << run.out;
  EXPECT_GE(std::stoi(m[2]), 20) << "time left";
  EXPECT_GE(std::stoi(m[3]), 1);
  EXPECT_GE(std::stoi(m[4]), 4) << "at least a shot an enemy";
}

// A bot that cannot reach its level's end says so and fails the run.
TEST_F(BotRunTest, AnUnfinishedLevelIsNoResult) {
  const auto run = RunGame("--headless --bot --frames 120 --data-dir " + dir + "/data" + kLevelOne);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Bot: level 1, unfinished,"), std::string::npos) << run.out;
}

// A recording carries its seed and start options, so the script alone replays the run on a fresh
// profile, to the same state: positions, texts, profile.
TEST_F(BotRunTest, ARecordedBotRunReplaysToTheSameDump) {
  const std::string rec = dir + "/run.input";
  const auto played = RunGame("--headless --bot --frames 900 --seed 7 --data-dir " + dir + "/a --record " + rec +
                              " --dump " + dir + "/a.json" + kLevelOne);
  ASSERT_EQ(played.status, 1) << "a short run leaves the level unfinished: " << played.out;
  const std::string script = Read(rec);
  for (const char* line : {"#! --seed 7\n", "#! --scene Main_Scene 1\n", "#! --frames 900\n", "#! --set-int level=1\n",
                           " click GameCanvas/InstructionPanel/btn_Done\n", " button down Fire1\n", " axis Mouse X "})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script.substr(0, 600);

  const auto replayed = RunGame("--headless --data-dir " + dir + "/b --input " + rec + " --dump " + dir + "/b.json");
  ASSERT_EQ(replayed.status, 0) << replayed.out;
  EXPECT_EQ(replayed.out.find("Bot:"), std::string::npos) << "the replay plays the recording, not the bot";
  EXPECT_NE(replayed.out.find("Ran 900 frames of 'Main_Scene 1'"), std::string::npos) << replayed.out;
  const std::string a = DumpOf(dir + "/a.json", dir + "/a"), b = DumpOf(dir + "/b.json", dir + "/b");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the replay ended elsewhere than the recorded run";

  // The same start without the recorded input ends elsewhere: the dump shows what the input did.
  const auto idle = RunGame("--headless --frames 900 --seed 7 --data-dir " + dir + "/c --dump " + dir + "/c.json" + kLevelOne);
  ASSERT_EQ(idle.status, 0) << idle.out;
  EXPECT_NE(DumpOf(dir + "/c.json", dir + "/c"), a);
}

TEST_F(BotRunTest, RecordingToABadPathIsRefused) {
  const auto folder = RunGameBinary("--headless --frames 5 --data-dir " + dir + "/data --record " + dir + "/no/such/folder/run.input");
  EXPECT_EQ(folder.status, 2) << folder.out;
  EXPECT_NE(folder.out.find("cannot write the recording"), std::string::npos) << folder.out;
}

}  // namespace
