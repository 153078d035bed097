// Runs the game binary in child processes, the way players and scripts do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/RunFolderTest.h"

namespace {

namespace fs = std::filesystem;

using Result = sf::test::GameRun;
using sf::test::RunGame;

// Adds nothing to the base; it gives these tests a suite name of their own.
class HeadlessRunTest : public sf::test::RunFolderTest {};

// Three processes share one folder: the first stores values, the second prints them and the third
// deletes them, so what is checked went through prefs.db each time.
TEST_F(HeadlessRunTest, PreferencesSetInOneProcessArePrintedByTheNext) {
  Result set = RunGame("--headless --frames 5 --data-dir " + dir + " --set-int coins=120 --set-string unlockedItems=0,3");
  ASSERT_EQ(set.status, 0) << set.out;
  ASSERT_TRUE(fs::exists(dir + "/prefs.db"));

  Result print = RunGame("--print-prefs --data-dir " + dir);
  ASSERT_EQ(print.status, 0);
  // This parse throws on any text besides the JSON, so --print-prefs has to print the preferences
  // and nothing else for scripts to read.
  nlohmann::json prefs = nlohmann::json::parse(print.out);
  EXPECT_EQ(prefs["coins"], 120);
  EXPECT_EQ(prefs["unlockedItems"], "0,3");

  // The table is what other tools see too.
  if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
    // Reads the row with the sqlite3 tool, where it is installed, to hold the table to its column
    // names and the kind "int". The tool puts | between columns, and fgets keeps the line's end,
    // hence the newline in the expected text.
    FILE* p = popen(("sqlite3 " + dir + "/prefs.db \"select key,kind,value from prefs where key='coins'\"").c_str(), "r");
    char line[256] = {0};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    pclose(p);
    EXPECT_EQ(std::string(line), "coins|int|120\n");
  }

  // Both options in one run: the reset has to come before the print, or coins would still be
  // listed.
  Result reset = RunGame("--reset-profile --print-prefs --data-dir " + dir);
  ASSERT_EQ(reset.status, 0);
  EXPECT_FALSE(nlohmann::json::parse(reset.out).contains("coins")) << "a reset deletes every key";
}

TEST_F(HeadlessRunTest, DumpHoldsTheWorldAndScriptErrorsStopTheRun) {
  const std::string dump = dir + "/state.json";
  Result ok = RunGame("--headless --scene Demo --frames 240 --seed 3 --data-dir " + dir + " --dump " + dump);
  ASSERT_EQ(ok.status, 0) << ok.out;
  std::ifstream f(dump);
  nlohmann::json j = nlohmann::json::parse(f);
  EXPECT_EQ(j["frame"], 240);
  EXPECT_EQ(j["scene"], "Demo");
  // 240 frames at the default step of 1/60 s are 4 s; the tolerance leaves room for rounding in
  // the added steps.
  EXPECT_NEAR(j["time"].get<double>(), 4.0, 1e-3);
  bool turret = false;
  for (const auto& o : j["objects"]) turret |= o["path"] == "Turret";
  EXPECT_TRUE(turret);
  bool destroyed = false;
  // The log is searched for the effect of play, since a dump with the right frame and scene could
  // also come from a world where nothing happens.
  for (const auto& l : j["log"]) destroyed |= l["text"].get<std::string>().find("destroyed") != std::string::npos;
  EXPECT_TRUE(destroyed) << "the demo's turret shoots drones down";
  EXPECT_TRUE(j["prefs"].is_object());

  // Status 2 is for a start refused because of its input: an unknown key, an unknown scene, a
  // frame count that is no number.
  std::ofstream(dir + "/bad.txt") << "3 key down nosuchkey\n";
  EXPECT_EQ(RunGame("--headless --data-dir " + dir + " --input " + dir + "/bad.txt").status, 2);
  EXPECT_EQ(RunGame("--headless --data-dir " + dir + " --scene Nowhere").status, 2);
  EXPECT_EQ(RunGame("--frames nine").status, 2);
}

TEST_F(HeadlessRunTest, SameSeedSameRun) {
  // Compares only the objects of a dump, 300 frames (5 s) into the demo. The runs share one data
  // folder, so the seed is the one option besides the dump's name that differs between them.
  auto dumpOf = [&](const std::string& name, int seed) {
    const std::string path = dir + "/" + name;
    RunGame("--headless --scene Demo --frames 300 --seed " + std::to_string(seed) + " --data-dir " + dir + " --dump " + path);
    std::ifstream f(path);
    nlohmann::json j = nlohmann::json::parse(f);
    return j["objects"].dump();
  };
  EXPECT_EQ(dumpOf("a.json", 5), dumpOf("b.json", 5));
  // Without this, a game that ignored its seed would pass the check above.
  EXPECT_NE(dumpOf("a.json", 5), dumpOf("c.json", 6));
}

}  // namespace

namespace {

// --temp-data (what a window recording's replay runs on): the run keeps its profile and log in a
// temporary folder of its own and leaves nothing behind, neither there nor in the player's folders.
TEST_F(HeadlessRunTest, TemporaryDataFolderIsUsedAndRemoved) {
  // Only the temporary folder is created beforehand. The home and state folders are left out, so
  // if one of them holds a shiftform folder afterwards, the run made it.
  fs::create_directories(dir + "/tmp");
  const std::string env = "TMPDIR=" + dir + "/tmp XDG_DATA_HOME=" + dir + "/home XDG_STATE_HOME=" + dir + "/state";
  // Calls RunGameBinary because the environment has to stand before the command, and gives no
  // --data-dir, so the run must choose its folder itself.
  const Result r = sf::test::RunGameBinary("--headless --temp-data --verbose --frames 3 --set-int coins=5 --print-prefs", env);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("saved data in " + dir + "/tmp/shiftform-"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"coins\": 5"), std::string::npos) << r.out;
  // The folder named by TMPDIR must still be there, since is_empty throws on a missing path; only
  // what the run put into it has to be gone.
  EXPECT_TRUE(fs::is_empty(dir + "/tmp")) << "the temporary folder is removed";
  EXPECT_FALSE(fs::exists(dir + "/home/shiftform")) << "the player's data folder is not touched";
  EXPECT_FALSE(fs::exists(dir + "/state/shiftform"));
}

}  // namespace
