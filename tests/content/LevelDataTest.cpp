/*
 * Feeds the level and rig loaders, and the JSON reader beneath them, with shipped, broken and
 * missing data, and checks both what they return and what they log. Problems in the input do not
 * show up as thrown exceptions here: they show up as a fallback value plus a line in the shared
 * Debug record. The tests therefore read results and record side by side, with fromFile telling
 * file data from built-in data. That record is global, so the fixture empties it before each test
 * and the counts are totals since that point.
 */
#include "content/LevelData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "platform/store/JsonValue.h"
#include "content/RigData.h"
#include "platform/core/Debug.h"

namespace {

using sf::JsonValue;
using content::LevelData;
using content::RigData;
using sf::Debug;
using sf::LogLevel;

class LevelDataTest : public ::testing::Test {
protected:
  LevelDataTest() {
    // With echo off, the deliberate failures below do not fill the test output; the record still
    // collects them.
    Debug::SetEcho(false);
    Debug::ClearRecord();
  }
  // Matches the level exactly, so counting warnings leaves errors out and a check for a clean log
  // has to add the two.
  static int Lines(LogLevel level) {
    int n = 0;
    for (const auto& e : Debug::Record()) n += e.level == level;
    return n;
  }
};

TEST_F(LevelDataTest, ShippedFilesReadCleanly) {
  const LevelData levels = LevelData::Load(SHIFTFORM_SOURCE_DIR "/data/levels.json");
  EXPECT_TRUE(levels.fromFile);
  // The streamed text is evaluated only when the check fails, and then the record holds at least
  // one line, so front() has something to return.
  EXPECT_EQ(Lines(LogLevel::Warning) + Lines(LogLevel::Error), 0) << Debug::Record().front().text;
  ASSERT_GE(levels.levels.size(), 5u);
  size_t enemies = 0;
  for (const auto& level : levels.levels) {
    // Robots and drones are added together, so a level may trade one kind for the other as long as
    // the total does not drop. Equal totals pass here, which is why the robots of the last level
    // are compared strictly with those of the first after the loop.
    const size_t n = level.roboEnemies.size() + level.flyEnemies.size();
    EXPECT_GE(n, enemies) << level.name << ": each level holds at least as many enemies as the one before";
    enemies = n;
    EXPECT_FALSE(level.objective.empty()) << level.name;
    EXPECT_GT(level.timeLimit, 0.f);
  }
  EXPECT_GT(levels.levels.back().roboEnemies.size(), levels.levels.front().roboEnemies.size());
  EXPECT_FALSE(levels.freeMode.roboEnemies.empty());

  const RigData rigs = RigData::Load(SHIFTFORM_SOURCE_DIR "/data/rigs.json");
  EXPECT_TRUE(rigs.fromFile);
  ASSERT_GE(rigs.rigs.size(), 5u);
  // Sets drop duplicates: two rigs with the same body colour would leave this one smaller than the
  // rig list, and the size comparison below would fail.
  std::set<std::tuple<float, float, float>> bodies;
  std::set<float> heights;
  for (const auto& rig : rigs.rigs) {
    bodies.insert({rig.body.x, rig.body.y, rig.body.z});
    heights.insert(rig.robotHeight);
  }
  EXPECT_EQ(bodies.size(), rigs.rigs.size()) << "every rig has its own colour";
  EXPECT_GE(heights.size(), 4u) << "and the robots differ in build";
  // The record has not been cleared since the test began, so this covers the level file and the
  // rig file together.
  EXPECT_EQ(Lines(LogLevel::Warning) + Lines(LogLevel::Error), 0);
}

TEST_F(LevelDataTest, ABrokenFileIsReportedWithItsPlaceAndTheBuiltInLevelsPlay) {
  // The comma after 12 is the mistake, but the reader notices it at the closing brace. In the
  // third line four spaces, the opening brace, the quoted key, the colon, a space, 12 and the
  // comma fill columns 1 to 21, which puts that brace at column 22, counted from 1.
  const LevelData d = LevelData::FromText("{\n  \"levels\": [\n    {\"timeLimit\": 12,}\n  ]\n}", "levels.json");
  EXPECT_FALSE(d.fromFile);
  EXPECT_EQ(d.levels.size(), 5u);
  ASSERT_EQ(Lines(LogLevel::Error), 1);
  const std::string line = Debug::Record().back().text;
  EXPECT_NE(line.find("line 3, column 22"), std::string::npos) << line;
  EXPECT_NE(line.find("built-in levels are used"), std::string::npos) << line;

  // An unreadable file ends in the same five built-in levels as a malformed one, but with its own
  // message.
  const LevelData missing = LevelData::Load("/nonexistent/levels.json");
  EXPECT_FALSE(missing.fromFile);
  EXPECT_EQ(missing.levels.size(), 5u);
  EXPECT_TRUE(Debug::Contains("cannot be read"));
}

TEST_F(LevelDataTest, BrokenEntriesCostOnlyThemselves) {
  // The text is valid JSON throughout; only the types and values inside it are wrong. That is the
  // line between losing a single entry and losing the whole file.
  const LevelData d = LevelData::FromText(R"({
    "levels": [
      {"name": "Good", "timeLimit": 90, "objective": "Go",
       "roboEnemies": [{"position": [1, 0, 2], "patrol": [[1, 5], [1, 9]]}, {"hp": 5}, {"position": "here"}],
       "flyEnemies": [{"position": [0, 20, 0], "hp": 0}]},
      {"name": 7, "timeLimit": "soon", "roboEnemies": [{"position": [3, 0, 3]}]},
      "not a level"
    ]})",
                                          "levels.json");
  EXPECT_TRUE(d.fromFile);
  // The text entry that is not a level still takes up a slot, so the indices in the messages match
  // the positions in the file.
  ASSERT_EQ(d.levels.size(), 3u);
  EXPECT_EQ(d.levels[0].name, "Good");
  EXPECT_EQ(d.levels[0].timeLimit, 90.f);
  ASSERT_EQ(d.levels[0].roboEnemies.size(), 1u) << "the two broken robots are left out";
  EXPECT_EQ(d.levels[0].roboEnemies[0].patrol.size(), 2u);
  // A patrol point is written as two numbers, x and z: [1, 9] becomes (1, 0, 9), with the height
  // filled in as 0.
  EXPECT_EQ(d.levels[0].roboEnemies[0].patrol[1], sf::Vec3(1.f, 0.f, 9.f));
  ASSERT_EQ(d.levels[0].flyEnemies.size(), 1u);
  EXPECT_EQ(d.levels[0].flyEnemies[0].hp, 100) << "hit points below 1 are replaced";
  // The name 7 is not a text, so the level is named after its place in the list: index 1 gives
  // "Level 2".
  EXPECT_EQ(d.levels[1].name, "Level 2");
  EXPECT_EQ(d.levels[1].timeLimit, 180.f);
  EXPECT_EQ(d.levels[1].roboEnemies.size(), 1u);
  EXPECT_TRUE(Debug::Contains("levels.json: levels[1].timeLimit should be a number, not a text"));
  EXPECT_TRUE(Debug::Contains("levels.json: levels[0].roboEnemies[2].position should be [x, y, z]"));
  EXPECT_TRUE(Debug::Contains("levels.json: levels[0].roboEnemies[1] has no \"position\""));
  EXPECT_TRUE(Debug::Contains("levels[2] should be an object"));
  EXPECT_TRUE(Debug::Contains("levels[2] has no enemies"));
  // Problems with single entries must stay below the error level, which the earlier test expects
  // for a file that cannot be parsed.
  EXPECT_EQ(Lines(LogLevel::Error), 0);
}

TEST_F(LevelDataTest, RigFileProblems) {
  const RigData broken = RigData::FromText("[1, 2", "rigs.json");
  EXPECT_FALSE(broken.fromFile);
  EXPECT_GE(broken.rigs.size(), 5u);
  EXPECT_EQ(Lines(LogLevel::Error), 1);

  // Two different repairs: the height of 0.5 is raised to the lower limit of 2, while the body
  // colour has the right number of parts and is reported because of the 2 among them. The rig
  // itself is kept.
  const RigData d = RigData::FromText(R"({"rigs": [{"name": "Tiny", "robot": {"height": 0.5}, "colors": {"body": [2, 0, 0]}}]})",
                                      "rigs.json");
  ASSERT_EQ(d.rigs.size(), 1u);
  EXPECT_EQ(d.rigs[0].name, "Tiny");
  EXPECT_EQ(d.rigs[0].robotHeight, 2.f) << "held to the range the rigs are built for";
  EXPECT_TRUE(Debug::Contains("rigs[0].colors.body should be [r, g, b]"));
  EXPECT_TRUE(Debug::Contains("rigs[0].robot.height must lie between"));
}

TEST_F(LevelDataTest, JsonReaderTakesWhatTheFilesUse) {
  std::string error;
  auto v = JsonValue::Parse(R"({"a": [1, -2.5e1, true, null, "x\u00e9\n"], "b": {}})", error);
  ASSERT_TRUE(v) << error;
  const auto& a = v->Find("a")->items();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[1].asNumber(), -25.0);
  EXPECT_TRUE(a[2].asBool());
  EXPECT_TRUE(a[3].isNull());
  EXPECT_EQ(a[4].asString(), "x\xc3\xa9\n");
  EXPECT_TRUE(v->Find("b")->isObject());
  // Each text breaks a different rule, among them a trailing comma, a missing colon, an unclosed
  // string, text after the end of the value and an unknown escape.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "01x", "[1] 2", "{\"a\":\"\\q\"}"})
    EXPECT_FALSE(JsonValue::Parse(bad, error)) << bad;
  EXPECT_FALSE(JsonValue::Parse(std::string(1000, '['), error)) << "deep nesting is refused, not a stack overflow";
}

}  // namespace
