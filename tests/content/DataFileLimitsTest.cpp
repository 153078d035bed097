// Tuning files with values the game cannot be built from: each costs one line naming the file, the
// key, the value and the range, and the default plays instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/LevelData.h"
#include "content/RigData.h"
#include "platform/core/Debug.h"

namespace {

using content::LevelData;
using content::RigData;
using sf::Debug;
using sf::LogLevel;

class DataFileLimitsTest : public ::testing::Test {
protected:
  // The debug record is shared by the whole process, so it is emptied here to keep lines logged by
  // earlier tests out of the counts.
  DataFileLimitsTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
  }
  // Counts the entries of the record that are not Info; the comparison adds 1 or 0. Used next to
  // Debug::Count, it shows that the expected line was logged and that no other complaint came with
  // it.
  static int Problems() {
    int n = 0;
    for (const auto& e : Debug::Record()) n += e.level != LogLevel::Info;
    return n;
  }
};

// A list of `n` copies of `item`.
std::string Repeat(const std::string& item, int n) {
  // The comma goes in front of each item but the first, so Repeat("x", 3) gives [x,x,x] and a
  // count of 0 gives [].
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out + "]";
}

// 1e400 is beyond the largest double, about 1.8e308, so the parser refuses the text as a whole.
// That differs from the range checks in the tests below: here fromFile turns false and the
// complete built-in set takes over, not just the default of one key.
TEST_F(DataFileLimitsTest, NumberTooLargeForTheReaderFallsBackLikeASyntaxError) {
  const LevelData levels = LevelData::FromText(R"({"city": {"blockSize": 1e400}, "levels": []})", "levels.json");
  EXPECT_FALSE(levels.fromFile);
  EXPECT_EQ(levels.levels.size(), LevelData::BuiltIn().levels.size());
  const RigData rigs = RigData::FromText(R"({"rigs": [{"price": -1e400}]})", "rigs.json");
  EXPECT_FALSE(rigs.fromFile);
  EXPECT_EQ(rigs.rigs.size(), RigData::BuiltIn().rigs.size());
  EXPECT_EQ(Debug::Count("levels.json is not valid JSON (number overflow"), 1);
  EXPECT_EQ(Debug::Count("rigs.json is not valid JSON (number overflow"), 1);
  EXPECT_EQ(Problems(), 2);
}

TEST_F(DataFileLimitsTest, LevelValuesOutsideTheirRangeKeepTheDefault) {
  // Left without its closing brace on purpose: a case appends either "}" or further keys and then
  // the brace. A new case that forgets the brace produces invalid JSON and fails at the fromFile
  // check.
  const std::string level = R"({"roboEnemies": [{"position": [0, 0, 0]}])";
  // The city text is pasted between the braces of the city object, while firstLevel is the whole
  // first entry of the levels array. The expected line holds the number as the log prints it, so
  // 3e9 in the file appears as 3e+09.
  struct Case {
    std::string city, firstLevel;
    const char* line;
    std::function<bool(const LevelData&)> defaultKept;
  } cases[] = {
      {R"("trafficCars": 100000)", level + "}", "levels.json: city.trafficCars is 100000, outside 0 to 40; 6 is used",
       [](const LevelData& d) { return d.city.trafficCars == 6; }},
      {R"("blockSize": 100000)", level + "}", "levels.json: city.blockSize is 100000, outside 10 to 200; 44 is used",
       [](const LevelData& d) { return d.city.blockSize == 44.f; }},
      {R"("blocksX": 0)", level + "}", "levels.json: city.blocksX is 0, outside 1 to 20; 6 is used",
       [](const LevelData& d) { return d.city.blocksX == 6; }},
      {R"("parkedCars": 3e9)", level + "}", "levels.json: city.parkedCars is 3e+09, outside 0 to 80; 10 is used",
       [](const LevelData& d) { return d.city.parkedCars == 10; }},
      {"", level + R"(, "timeLimit": 3.4e38})", "levels.json: levels[0].timeLimit is 3.4e+38, outside 10 to 5999; 180 is used",
       [](const LevelData& d) { return d.levels[0].timeLimit == 180.f; }},
      {"", level + R"(, "timeLimit": -5})", "levels.json: levels[0].timeLimit is -5, outside 10 to 5999; 180 is used",
       [](const LevelData& d) { return d.levels[0].timeLimit == 180.f; }},
      {"", R"({"flyEnemies": [{"position": [0, 20, 0], "hp": 0}]})",
       "levels.json: levels[0].flyEnemies[0].hp is 0, outside 1 to 100000; 100 is used",
       [](const LevelData& d) { return d.levels[0].flyEnemies.size() == 1 && d.levels[0].flyEnemies[0].hp == 100; }},
      {R"("coins": )" + Repeat("[1, 2, 3]", 200000), level + "}",
       "levels.json: city.coins has 200000 entries, more than 500; the first 500 are used",
       [](const LevelData& d) { return d.city.coins.size() == 500 && d.city.coins[499] == sf::Vec3(1.f, 2.f, 3.f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Debug::ClearRecord();
    const LevelData d =
        LevelData::FromText(R"({"city": {)" + c.city + R"(}, "levels": [)" + c.firstLevel + "]}", "levels.json");
    // One value out of range does not discard the file: it still counts as read, and its single
    // level is kept with the default in place of the bad value. The size check also protects the
    // predicates that look at levels[0].
    ASSERT_TRUE(d.fromFile);
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_TRUE(c.defaultKept(d));
    EXPECT_EQ(Debug::Count(c.line), 1);
    EXPECT_EQ(Problems(), 1) << Debug::Record().back().text;
  }
}

// Puts three bad values and one good one into the same rig, across the rig itself and its nested
// weapon and car objects. A fallback that replaced the whole rig or the whole weapon would lose
// the damage of 30.
TEST_F(DataFileLimitsTest, RigValuesOutsideTheirRangeKeepTheDefault) {
  const RigData d = RigData::FromText(
      R"({"rigs": [{"price": 2e9, "weapon": {"fireRate": 1000, "damage": 30}, "car": {"topSpeed": 0}}]})", "rigs.json");
  ASSERT_EQ(d.rigs.size(), 1u);
  // The defaults for an entry of the file are compared with the built-in rig at the same index,
  // here the first. They are the values named in the log lines below: price 0, fire rate 6 and top
  // speed 32.
  const content::RigInfo builtIn = RigData::BuiltIn().rigs[0];
  EXPECT_EQ(d.rigs[0].price, builtIn.price);
  EXPECT_EQ(d.rigs[0].fireRate, builtIn.fireRate);
  EXPECT_EQ(d.rigs[0].carTopSpeed, builtIn.carTopSpeed);
  EXPECT_EQ(d.rigs[0].weaponDamage, 30) << "a value inside its range is read";
  EXPECT_EQ(Debug::Count("rigs.json: rigs[0].price is 2e+09, outside 0 to 1e+06; 0 is used"), 1);
  EXPECT_EQ(Debug::Count("rigs.json: rigs[0].weapon.fireRate is 1000, outside 0.2 to 30; 6 is used"), 1);
  EXPECT_EQ(Debug::Count("rigs.json: rigs[0].car.topSpeed is 0, outside 5 to 150; 32 is used"), 1);
  // Three bad values, three lines: the accepted damage must not log a complaint.
  EXPECT_EQ(Problems(), 3);
}

}  // namespace
