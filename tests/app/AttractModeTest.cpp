// The title's attract mode, run as players meet it: the default start on a fresh profile, left
// alone on the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/RunFolderTest.h"

namespace {

namespace fs = std::filesystem;
using sf::test::RunGame;

class AttractModeTest : public sf::test::RunFolderTest {
protected:
  // The frame of the first log line holding `text`, -1 when none does.
  int LogFrame(const std::string& text) const {
    std::istringstream log(Read(dir + "/data/shiftform.log"));
    for (std::string line; std::getline(log, line);)
      if (line.find(text) != std::string::npos) return std::stoi(line.substr(1));
    return -1;
  }
  // Runs the default start with `script` and returns the dump.
  nlohmann::json Run(int frames, const std::string& script) {
    std::ofstream(dir + "/input.txt") << script;
    const auto run = RunGame("--headless --data-dir " + dir + "/data --frames " + std::to_string(frames) + " --input " + dir +
                             "/input.txt --dump " + dir + "/dump.json");
    EXPECT_EQ(run.status, 0) << run.out;
    return nlohmann::json::parse(Read(dir + "/dump.json"), nullptr, false);
  }
  static bool Shown(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o["active"].get<bool>();
    return false;
  }
};

// A key at 30 s puts the demo off to 60 s later; a key during the demo ends it, back on the main
// menu, and goes no further (the privacy notice the player never answered is still up). The
// demo's menu clicks (the notice accepted, a rig, the mode, the level) left no trace.
TEST_F(AttractModeTest, AKeyEndsTheDemoAndTheProfileIsAsItWas) {
  const nlohmann::json dump = Run(60 * 140, "1800 key down space\n1803 key up space\n"
                                            "6300 key down return\n6306 key up return\n");
  const int menu = LogFrame("Scene loaded: MainMenu");
  const int demo = LogFrame("Attract mode: 60 s without input");
  ASSERT_GT(menu, 0);
  ASSERT_GT(demo, 0) << Read(dir + "/data/shiftform.log");
  EXPECT_NEAR(demo, 1803 + 3600, 2) << "60 s after the last key";
  EXPECT_GT(LogFrame("Scene loaded: Main_Scene 1"), demo) << "the demo plays a level";
  EXPECT_NEAR(LogFrame("the demo ends (a key was pressed)"), 6300, 1);
  EXPECT_GT(LogFrame("back on the main menu with the player's profile as it was"), 6300);
  EXPECT_EQ(dump["scene"], "MainMenu");
  EXPECT_TRUE(Shown(dump, "MenuCanvas/Privacy_Panel")) << "the key that ended the demo pressed nothing on the menu";
  EXPECT_FALSE(Shown(dump, "DemoBanner")) << "the banner goes with the demo";
  EXPECT_EQ(dump["prefs"], nlohmann::json::object()) << "a fresh profile stays fresh";
}

// Left alone, the demo plays level 1 to its end (a win pays coins, opens level 2 and reports
// "Level_comp"), shows the end panel a while and goes back to the main menu by itself, where 60 s
// later the next demo begins; the run ends during that one. None of it is in the profile on disk
// or in the analytics.
TEST_F(AttractModeTest, ADemoPlayedToTheLevelsEndPaysNothingAndSendsNothing) {
  Run(60 * 240, "");
  ASSERT_GT(LogFrame("Attract mode: the demo ends (the level ended; Bot: level 1, won,"), 0) << Read(dir + "/data/shiftform.log");
  const int back = LogFrame("back on the main menu with the player's profile as it was");
  ASSERT_GT(back, 0);
  std::smatch again;
  const std::string log = Read(dir + "/data/shiftform.log");
  const std::string after = log.substr(log.find("back on the main menu"));
  ASSERT_TRUE(std::regex_search(after, again, std::regex(R"(\[([0-9]+)\] Attract mode: 60 s)")))
      << "the demo comes back";
  EXPECT_NEAR(std::stoi(again[1]), back + 3600, 2);
  EXPECT_FALSE(fs::exists(dir + "/data/analytics.jsonl"));
  // What the next start reads from the disk.
  const auto prefs = RunGame("--headless --data-dir " + dir + "/data --frames 1 --print-prefs");
  EXPECT_NE(prefs.out.find("{}"), std::string::npos) << prefs.out;
}

}  // namespace
