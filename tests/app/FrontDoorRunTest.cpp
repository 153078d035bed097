// The game binary started as a player starts it: no --scene, a fresh data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/RunFolderTest.h"

namespace {

using sf::test::RunGame;

// Reads the JSON dumps that the runs leave in the test's folder. That folder is also the data
// folder of each run, so what the first start saves is what the second one finds.
class FrontDoorRunTest : public sf::test::RunFolderTest {
protected:
  // With exceptions off, a missing or broken file gives a discarded value instead of a throw; the
  // first test of a dump is therefore is_object().
  nlohmann::json Dump(const std::string& name) {
    std::ifstream f(dir + "/" + name);
    return nlohmann::json::parse(f, nullptr, false);
  }
  // False means either inactive or not in the dump at all, so a check for false does not prove
  // that the object exists.
  static bool Active(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o["active"].get<bool>();
    return false;
  }
};

TEST_F(FrontDoorRunTest, SplashThenMenuAcceptedNoticeAndEscapeToTheExitQuestion) {
  // Escape toggles the exit question: open at 130, closed at 140, open again at 150, so that Yes
  // can be clicked at 160. Each press is released a frame later, as the next one would otherwise
  // not be a new press.
  std::ofstream(dir + "/first.input") << "# the privacy notice, then Escape asks, Escape closes, Escape asks, Yes\n"
                                         "120 click MenuCanvas/Privacy_Panel/Card/PrivacyAccept\n"
                                         "130 key down escape\n131 key up escape\n"
                                         "140 key down escape\n141 key up escape\n"
                                         "150 key down escape\n151 key up escape\n"
                                         "160 click MenuCanvas/exit_Panel/Card/btn_Exit_Yes\n";
  // Offline, as a fixed-frame script must be: no interstitial comes over the menu it clicks.
  const auto first = RunGame("--headless --offline --frames 600 --data-dir " + dir + " --input " + dir +
                             "/first.input --dump " + dir + "/first.json");
  // The exit ends the run early: frames 0 to 160 make 161, although 600 were asked for. A click
  // that missed its button would let the run go on to 600.
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("Ran 161 frames of 'MainMenu'"), std::string::npos) << first.out;
  const nlohmann::json d1 = Dump("first.json");
  ASSERT_TRUE(d1.is_object());
  std::string log;
  // Joins the log into one text, so that the order of two messages can be compared by their
  // positions.
  for (const auto& e : d1["log"]) log += e["text"].get<std::string>() + "\n";
  const size_t splash = log.find("Scene loaded: Splash"), menu = log.find("Scene loaded: MainMenu");
  ASSERT_NE(splash, std::string::npos);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(splash, menu);
  EXPECT_NE(log.find("AdMob (simulated): initialised"), std::string::npos) << "the ad networks start in the shipped game";
  EXPECT_EQ(log.find("The SDK is not initialised"), std::string::npos);
  EXPECT_TRUE(Active(d1, "MenuCanvas/exit_Panel")) << "quit from the exit question";

  // A process of its own reads the accepted notice from disk, which shows it was saved and not
  // just held in the memory of the first run.
  const auto prefs = RunGame("--print-prefs --data-dir " + dir);
  ASSERT_EQ(prefs.status, 0);
  EXPECT_EQ(nlohmann::json::parse(prefs.out)["PrivacyPanel"], 1);

  // The next start goes straight to the menu without the notice.
  const auto second = RunGame("--headless --frames 200 --data-dir " + dir + " --dump " + dir + "/second.json");
  ASSERT_EQ(second.status, 0);
  const nlohmann::json d2 = Dump("second.json");
  EXPECT_EQ(d2["scene"], "MainMenu");
  // Checked along with the notice: an active main menu shows that the scene was built, and the
  // missing notice is then no sign of an empty dump.
  EXPECT_TRUE(Active(d2, "MenuCanvas/MainMenu"));
  EXPECT_FALSE(Active(d2, "MenuCanvas/Privacy_Panel"));
}

}  // namespace
