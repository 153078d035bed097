// The headless demo of scripts/play: data/front-door.input leads a fresh profile from the
// splash through the menus into level 1, which is what the second part of the demo then plays.
// Its clicks come at fixed frames, so it runs with no ad filling, as scripts/play runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

TEST(PlayScriptTest, TheFrontDoorScriptReachesLevelOneWithTheFirstRigInTheChallengeMode) {
  char tmpl[] = "/tmp/shiftform-play-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const auto run = sf::test::RunGame("--headless --offline --frames 860 --data-dir " + dir + " --config " SHIFTFORM_SOURCE_DIR
                                     "/data/ads-never.json --input " SHIFTFORM_SOURCE_DIR "/data/front-door.input");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Ran 860 frames of 'Main_Scene 1'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" 0 errors."), std::string::npos) << run.out;
  const auto prefs = sf::test::RunGame("--print-prefs --data-dir " + dir);
  ASSERT_EQ(prefs.status, 0);
  const nlohmann::json p = nlohmann::json::parse(prefs.out, nullptr, false);
  EXPECT_EQ(p["gameMode"], 2);
  EXPECT_EQ(p["level"], 1);
  EXPECT_EQ(p["itemselected"], 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
