// What a run writes to the terminal: warnings and errors, or every line with --verbose; the log
// file keeps every line either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunFolderTest.h"

namespace {


class LogEchoTest : public sf::test::RunFolderTest {
protected:
  /// stderr of a short headless run of the gameplay scene on a fresh profile.
  std::string Stderr(const std::string& extra) const {
    const std::string cmd = std::string(SHIFTFORM_BINARY) + " --headless --scene 'Main_Scene 1' --frames 3 --data-dir " + dir +
                            " " + extra + " 2>&1 >/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }
  std::string LogFile() const {
    std::ifstream in(dir + "/shiftform.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(LogEchoTest, TheTerminalShowsWarningsAndErrorsUnlessVerbose) {
  // Every run logs the scene it loads (an info line); a fresh profile has chosen no player (an
  // error line).
  const char* info = "Scene loaded: Main_Scene 1";
  const char* error = "[error] MyGameManager: the chosen player 0 has no rig";

  const std::string quiet = Stderr("");
  EXPECT_EQ(quiet.find(info), std::string::npos) << quiet;
  EXPECT_NE(quiet.find(error), std::string::npos) << quiet;
  for (const char* line : {info, error}) EXPECT_NE(LogFile().find(line), std::string::npos) << line;

  const std::string verbose = Stderr("--verbose");
  EXPECT_NE(verbose.find(info), std::string::npos) << verbose;
  EXPECT_NE(verbose.find(error), std::string::npos);
}

}  // namespace
