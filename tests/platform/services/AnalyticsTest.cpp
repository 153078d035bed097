#include "platform/services/Analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/store/DataFolders.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
  AnalyticsTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    Analytics::ClearRecord();
    Time::Reset();
    oldData = DataFolders::Data();
    DataFolders::Init(dir.path());
  }
  ~AnalyticsTest() override {
    DataFolders::Init(oldData);
    Time::Reset();
  }
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(Analytics::FilePath());
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));  // throws if not JSON
    return out;
  }
  test::ScratchDir dir;
  std::string oldData;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAppended) {
  Time::BeginFrame(1.5f);
  Analytics::LogEvent("Level_comp", {{"Level", 3}, {"Time", 41.5f}, {"Mode", "challenge"}, {"Coins", int64_t{500}}});
  Analytics::LogEvent("Level_Failed", {{"Reason", "line\nbreak \"quoted\" \xff"}});
  Analytics::LogEvent("Empty");

  std::vector<nlohmann::json> lines;
  ASSERT_NO_THROW(lines = Lines());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "Level_comp");
  EXPECT_EQ(lines[0]["values"]["Level"], 3);
  EXPECT_DOUBLE_EQ(lines[0]["values"]["Time"].get<double>(), 41.5);
  EXPECT_EQ(lines[0]["values"]["Mode"], "challenge");
  EXPECT_EQ(lines[0]["values"]["Coins"], 500);
  EXPECT_DOUBLE_EQ(lines[0]["gameTime"].get<double>(), 1.5);
  EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2025-01-31T12:00:00.123Z").size());
  // A byte that is not UTF-8 becomes U+FFFD instead of breaking the line.
  EXPECT_EQ(lines[1]["values"]["Reason"], "line\nbreak \"quoted\" \xEF\xBF\xBD");
  EXPECT_TRUE(lines[2]["values"].is_object());
  EXPECT_TRUE(lines[2]["values"].empty());

  // The order of the values is the order given.
  auto recorded = Analytics::Recorded();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].values[2].first, "Mode");
  EXPECT_LT(Analytics::ToJsonLine(recorded[0]).find("\"Level\""), Analytics::ToJsonLine(recorded[0]).find("\"Mode\""));

  // Lines are appended: a second run adds to the first.
  Analytics::LogEvent("Level_comp", {{"Level", 4}});
  ASSERT_EQ(Lines().size(), 4u);
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
  // A folder where the file should be makes every append fail, even as root.
  ::mkdir(Analytics::FilePath().c_str(), 0755);
  for (int i = 0; i < 3; ++i) Analytics::LogEvent("Level_comp", {{"Level", i}});
  EXPECT_EQ(Debug::Count("Analytics event"), 1);
  EXPECT_TRUE(Debug::Contains("analytics.jsonl"));
  EXPECT_EQ(Analytics::Recorded().size(), 3u);
}

}  // namespace
}  // namespace sf
