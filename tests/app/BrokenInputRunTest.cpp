// The game binary given broken data files, unwritable data folders and bad input scripts: it says
// what is wrong in one line, plays on where it can, and never reports a failure as success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/ScratchDir.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using Result = sf::test::GameRun;

// Hides the support library's RunGame for this file, adding a prefix that stands before the binary
// on the shell command line: either an environment assignment such as SHIFTFORM_DATA_DIR=..., or
// the wrapper from Unwritable(), whose "$0" then takes the binary and "$@" its arguments.
Result RunGame(const std::string& args, const std::string& prefix = "") { return sf::test::RunGameBinary(args, prefix); }

// Runs the binary with no byte writable by it, root included (signal ignored, size limit zero).
std::string Unwritable() { return "sh -c 'trap \"\" XFSZ; ulimit -f 0; exec \"$0\" \"$@\"'"; }

// Gives each test a scratch folder of its own, so a profile or file broken by one test is not met
// by another.
class BrokenInputRunTest : public ::testing::Test {
protected:
  // Must stay declared before dir: members are initialised in this order, and dir is read from
  // scratch.path().
  sf::test::ScratchDir scratch;
  const std::string dir = scratch.path();
};

TEST_F(BrokenInputRunTest, NumberTooLargeInTheLevelFileStillBuildsTheCity) {
  // The edit is made on a copy, so the source tree's own data files stay as they are for the other
  // tests.
  const std::string data = dir + "/gamedata";
  fs::copy(SHIFTFORM_SOURCE_DIR "/data", data);
  std::string levels;
  {
    std::ifstream in(data + "/levels.json");
    levels.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The level file is edited as text because a JSON library could not write this number back. The
  // text looked for is exactly 15 characters long, the length replaced below; if the value in
  // levels.json changes, the assertion stops the test before a wrong replace.
  const size_t at = levels.find("\"blockSize\": 44");
  ASSERT_NE(at, std::string::npos);
  // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308, so the parser
  // reports a number overflow and not a syntax error.
  levels.replace(at, 15, "\"blockSize\": 1e400");
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the game starts.
  std::ofstream(data + "/levels.json", std::ios::trunc) << levels;

  const std::string dump = dir + "/state.json";
  Result r = RunGame("--headless --scene 'Main_Scene 1' --frames 5 --data-dir " + dir + "/profile --dump " + dump,
                 "SHIFTFORM_DATA_DIR=" + data);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("levels.json is not valid JSON (number overflow"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
  std::ifstream f(dump);
  const nlohmann::json j = nlohmann::json::parse(f);
  EXPECT_GT(j["objects"].size(), 100u) << "the built-in city stands in";
}

TEST_F(BrokenInputRunTest, ProfileEditThatCannotBeSavedFailsTheRun) {
  // A plain file where a folder is needed: no folder can be created at this path or below it,
  // whichever user runs the test.
  std::ofstream(dir + "/plain") << "x";
  struct Case {
    const char* name;
    std::string dataDir, prefix;
  } cases[] = {
      {"data folder is a file", dir + "/plain", ""},
      {"data folder under a file", dir + "/plain/sub", ""},
      {"no byte can be written", dir + "/full", Unwritable()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One frame is enough, as the run's only task here is to store coins=120. It must end with
    // status 1 although nothing else went wrong.
    Result r = RunGame("--headless --frames 1 --set-int coins=120 --data-dir " + c.dataDir, c.prefix);
    EXPECT_EQ(r.status, 1) << r.out;
    const size_t line = r.out.find("shiftform: the preferences given on the command line were not saved: ");
    ASSERT_NE(line, std::string::npos) << r.out;
    // Cuts out the text from the message to the end of its line, so the path to prefs.db has to be
    // in the same line as the complaint and not somewhere later in the output.
    const std::string reason = r.out.substr(line, r.out.find('\n', line) - line);
    EXPECT_NE(reason.find(c.dataDir + "/prefs.db"), std::string::npos) << reason;
  }
  // The same command with a folder that can be written ends with 0, which ties the failures above
  // to the folder and not to the options.
  Result ok = RunGame("--headless --frames 1 --set-int coins=120 --data-dir " + dir + "/good");
  EXPECT_EQ(ok.status, 0) << ok.out;
}

TEST_F(BrokenInputRunTest, SavedProfileInAFolderThatCannotBeWrittenIsShown) {
  // Writes the profile without the limit first; the runs below only read it.
  ASSERT_EQ(RunGame("--headless --frames 1 --set-int coins=555 --data-dir " + dir).status, 0);
  Result r = RunGame("--print-prefs --data-dir " + dir, Unwritable());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"coins\": 555"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cannot be saved"), std::string::npos) << r.out;
  // Run without the size limit, this shows that the limited run did not truncate or replace the
  // saved file.
  Result again = RunGame("--print-prefs --data-dir " + dir);
  EXPECT_NE(again.out.find("\"coins\": 555"), std::string::npos) << "the file is left as it was";
}

TEST_F(BrokenInputRunTest, InputScriptFolderIsRefusedAndAByteOrderMarkIsSkipped) {
  fs::create_directory(dir + "/scripts");
  Result folder = RunGame("--headless --frames 5 --data-dir " + dir + " --input " + dir + "/scripts");
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.out.find("shiftform: input script " + dir + "/scripts is a folder"), std::string::npos) << folder.out;

  // The literal is split after the mark because a hex escape takes in as many hex digits as
  // follow: joined, \xBF and the 0 of the frame number would be read as one escape.
  std::ofstream(dir + "/bom.txt") << "\xEF\xBB\xBF" "0 key down escape\n1 key up escape\n";
  Result bom = RunGame("--headless --frames 5 --data-dir " + dir + " --input " + dir + "/bom.txt");
  EXPECT_EQ(bom.status, 0) << bom.out;
}

TEST_F(BrokenInputRunTest, TemporaryFilesLeftByAKilledRunAreRemovedAtStart) {
  // The stale files are dated an hour back, so that their age, and not just their name, marks them
  // as left over.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string stale[] = {dir + "/remote_settings.json.tmp-Ab3xZ9", dir + "/icon.png.part-q1W2e3"};
  const std::string kept[] = {dir + "/remote_settings.json.tmp-Fresh1",  // another copy writing it now
                              dir + "/notes.tmp-1", dir + "/keep.txt"};
  for (const std::string& p : stale) {
    std::ofstream(p) << "{";
    // The date is set after the temporary stream has closed, since writing would set it to now
    // again.
    fs::last_write_time(p, old);
  }
  for (const std::string& p : kept) std::ofstream(p) << "{";
  // These two are as old as the stale ones, so only their names can keep them; kept[0] has a
  // matching name and only its fresh date keeps it.
  fs::last_write_time(kept[1], old);
  fs::last_write_time(kept[2], old);

  Result r = RunGame("--headless --verbose --frames 1 --data-dir " + dir);  // the line is information
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (const std::string& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_NE(r.out.find("Removed 2 temporary file(s)"), std::string::npos) << r.out;
}

}  // namespace
