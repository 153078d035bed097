// The demo scene as the binary runs it: the turret's sight trails the drone it fires at, and the
// banner's close button quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/ScratchDir.h"
#include "support/GameProcess.h"

namespace {

class DemoSceneRunTest : public ::testing::Test {
protected:
  // Must stay above dir, because members are initialised in the order of their declaration and dir
  // reads the path from this object.
  sf::test::ScratchDir scratch;
  const std::string dir = scratch.path();
};

TEST_F(DemoSceneRunTest, TheSightTrailsTheDroneUnderFire) {
  const std::string dump = dir + "/state.json";
  const auto run = sf::test::RunGameBinary("--headless --scene Demo --frames 400 --data-dir " + dir + " --dump " + dump);
  ASSERT_EQ(run.status, 0) << run.out;
  std::ifstream f(dump);
  const nlohmann::json j = nlohmann::json::parse(f);
  auto at = [](const nlohmann::json& o) { return std::array<double, 3>{o["position"][0], o["position"][1], o["position"][2]}; };
  std::array<double, 3> sight{};
  bool found = false;
  for (const auto& o : j["objects"])
    if (o["path"] == "Sight") sight = at(o), found = true;
  ASSERT_TRUE(found);
  // Only x and z enter the distance, so height cannot make up for a sight that stayed near the
  // centre.
  EXPECT_GT(std::hypot(sight[0], sight[2]), 5.0) << "it left the turret for the drones' orbit";
  // Starts far above the limit, so a dump without a single drone fails the check below rather than
  // passing it.
  double nearest = 1e9;
  for (const auto& o : j["objects"])
    if (o["tag"] == "Drone") {
      const auto d = at(o);
      nearest = std::min(nearest, std::hypot(d[0] - sight[0], d[1] - sight[1], d[2] - sight[2]));
    }
  EXPECT_LT(nearest, 4.0) << "a tenth of the gap each frame keeps it close behind its drone";
}

TEST_F(DemoSceneRunTest, TheCloseButtonQuits) {
  // The stream is a temporary that closes at the end of this statement, so the script is
  // completely written before the binary starts. The click is set for frame 30 and the run reports
  // 31 frames out of the 600 allowed, which shows that the button ended it.
  std::ofstream(dir + "/close.txt") << "30 click Canvas/Banner/CloseDemo\n";
  const auto run =
      sf::test::RunGameBinary("--headless --scene Demo --frames 600 --data-dir " + dir + " --input " + dir + "/close.txt");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Ran 31 frames of 'Demo'"), std::string::npos) << run.out;
}

}  // namespace
