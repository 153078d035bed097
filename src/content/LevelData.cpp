/*
 * Produces the level data the game is built from, either out of a JSON file or from a layout made
 * in code. Load finds and reads the file, then hands its text to FromText, which parses it and
 * passes each section to the Read helpers. The helpers write into structs that already hold
 * default values, so a key that is absent leaves its default standing. One DataReader goes through
 * all of them and gathers complaints until Report is called at the end. If the text cannot be had
 * or parsed, BuiltIn supplies everything; if just a section is missing, it supplies that section.
 */
#include "content/LevelData.h"

#include "content/DataReader.h"
#include "platform/store/JsonValue.h"
#include "platform/core/Debug.h"
#include "platform/store/GameData.h"

namespace content {

namespace {

constexpr const char* kFile = "levels.json";

// The ranges a level's values are held to: wide enough for any city the builders can lay out, narrow
// enough that a typo cannot hang the build, exhaust memory or overflow the timer's display.
constexpr Range kTimeLimit{10.0, 5999.0};       // seconds; the timer shows mm:ss
constexpr Range kIntroSeconds{1.0, 60.0};
constexpr Range kHp{1.0, 100000.0};
constexpr Range kFlightRadius{2.0, 200.0};      // units
constexpr Range kYaw{-3600.0, 3600.0};          // degrees
constexpr Range kBlocks{1.0, 20.0};
constexpr Range kBlockSize{10.0, 200.0};        // units
constexpr Range kStreetWidth{6.0, 60.0};        // units
constexpr Range kRampLength{2.0, 80.0}, kRampWidth{2.0, 40.0}, kRampHeight{0.2, 20.0};  // units
constexpr Range kTrafficCars{0.0, 40.0};
constexpr Range kParkedCars{0.0, 80.0};
constexpr size_t kMaxLevels = 100, kMaxEnemies = 100, kMaxPathPoints = 64, kMaxRamps = 64, kMaxPads = 64,
                 kMaxCoins = 500;

// Replaces `out` with the list under `key`. Without such a list `out` is left as it was, while a
// list that is present, even an empty one, clears it first. Points that fail to read are skipped,
// so `out` can be shorter than the list, and the index in a message is the position in the file,
// not in `out`.
void ReadPoints(DataReader& r, const JsonValue& obj, const char* key, std::vector<sf::Vec3>& out, const std::string& where,
                bool allowTwo, size_t maxItems = kMaxPathPoints) {
  const JsonValue* list = r.List(obj, key, where);
  if (!list) return;
  out.clear();
  // The loop indexes the items up to n without a check of its own, so it relies on Count never
  // exceeding the list's length.
  const size_t n = r.Count(*list, maxItems, where + "." + key);
  for (size_t i = 0; i < n; ++i) {
    sf::Vec3 p{0.f};
    if (r.Vec3Of(list->items()[i], p, where + "." + key + "[" + std::to_string(i) + "]", allowTwo)) out.push_back(p);
  }
}

void ReadEnemies(DataReader& r, const JsonValue& obj, const char* key, std::vector<EnemySpot>& out, const std::string& where) {
  const JsonValue* list = r.List(obj, key, where);
  if (!list) return;
  out.clear();
  const size_t n = r.Count(*list, kMaxEnemies, where + "." + key);
  for (size_t i = 0; i < n; ++i) {
    const JsonValue& e = list->items()[i];
    const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
    if (!e.isObject()) {
      r.Problem(at, "should be an object with a \"position\"; the enemy is left out");
      continue;
    }
    // A fresh spot per entry, so hp 100 and radius 14 apply when the entry does not give them and
    // nothing carries over from the enemy before.
    EnemySpot spot;
    if (!r.Vec3(e, "position", spot.position, at)) {
      // This message is for an absent key only; a position that is present but fails to read drops
      // the enemy without a second message from here.
      if (!e.Find("position")) r.Problem(at, "has no \"position\"; the enemy is left out");
      continue;
    }
    r.Int(e, "hp", spot.hp, at, kHp);
    ReadPoints(r, e, "patrol", spot.patrol, at, true);
    r.Float(e, "radius", spot.radius, at, kFlightRadius);
    out.push_back(spot);
  }
}

// Serves both the challenge levels and the free mode. The caller fills in the defaults beforehand,
// such as the name, and `where` is the prefix for messages, for example "levels[2]" growing to
// "levels[2].spawn".
void ReadLevel(DataReader& r, const JsonValue& obj, LevelInfo& level, const std::string& where) {
  r.String(obj, "name", level.name, where);
  r.String(obj, "objective", level.objective, where);
  r.Float(obj, "timeLimit", level.timeLimit, where, kTimeLimit);
  if (const JsonValue* spawn = r.Object(obj, "spawn", where)) {
    r.Vec3(*spawn, "position", level.spawn.position, where + ".spawn");
    r.Float(*spawn, "yaw", level.spawn.yaw, where + ".spawn", kYaw);
  }
  if (const JsonValue* intro = r.Object(obj, "intro", where)) {
    ReadPoints(r, *intro, "path", level.introPath, where + ".intro", false);
    r.Vec3(*intro, "lookAt", level.introLookAt, where + ".intro");
    r.Float(*intro, "seconds", level.introSeconds, where + ".intro", kIntroSeconds);
  }
  ReadEnemies(r, obj, "roboEnemies", level.roboEnemies, where);
  ReadEnemies(r, obj, "flyEnemies", level.flyEnemies, where);
}

// Expects a freshly made `city`: ramps are appended without clearing, unlike the point lists, so a
// second call on the same object would double them.
void ReadCity(DataReader& r, const JsonValue& obj, CityLayout& city) {
  const std::string w = "city";
  r.Int(obj, "seed", city.seed, w);
  r.Int(obj, "blocksX", city.blocksX, w, kBlocks);
  r.Int(obj, "blocksZ", city.blocksZ, w, kBlocks);
  r.Float(obj, "blockSize", city.blockSize, w, kBlockSize);
  r.Float(obj, "streetWidth", city.streetWidth, w, kStreetWidth);
  if (const JsonValue* water = r.Object(obj, "water", w)) {
    r.Vec3(*water, "center", city.waterCenter, w + ".water", true);
    r.Vec3(*water, "size", city.waterSize, w + ".water", true);
  }
  if (const JsonValue* ramps = r.List(obj, "ramps", w)) {
    const size_t n = r.Count(*ramps, kMaxRamps, w + ".ramps");
    for (size_t i = 0; i < n; ++i) {
      const JsonValue& j = ramps->items()[i];
      const std::string at = w + ".ramps[" + std::to_string(i) + "]";
      Ramp ramp;
      if (!j.isObject() || !r.Vec3(j, "position", ramp.position, at)) {
        r.Problem(at, "should be an object with a \"position\"; the ramp is left out");
        continue;
      }
      r.Float(j, "yaw", ramp.yaw, at, kYaw);
      r.Float(j, "length", ramp.length, at, kRampLength);
      r.Float(j, "width", ramp.width, at, kRampWidth);
      r.Float(j, "height", ramp.height, at, kRampHeight);
      city.ramps.push_back(ramp);
    }
  }
  ReadPoints(r, obj, "landingPads", city.landingPads, w, false, kMaxPads);
  ReadPoints(r, obj, "coins", city.coins, w, false, kMaxCoins);
  ReadPoints(r, obj, "trafficLoop", city.trafficLoop, w, true);
  r.Int(obj, "trafficCars", city.trafficCars, w, kTrafficCars);
  r.Int(obj, "parkedCars", city.parkedCars, w, kParkedCars);
}

}  // namespace

LevelData LevelData::Load(const std::string& path) {
  // An explicit path is used as given; only an empty one is looked up in the game data folders,
  // where an empty result means not found.
  const std::string file = path.empty() ? sf::GameDataPath(kFile) : path;
  if (file.empty()) {
    std::string folders;
    for (const std::string& f : sf::GameDataFolders()) folders += (folders.empty() ? "" : ", ") + f;
    sf::Debug::LogError(std::string("Level data: ") + kFile + " was not found in the game data folders (" + folders +
                        "); the built-in levels are used.");
    return BuiltIn();
  }
  std::string error;
  auto text = JsonValue::ReadFile(file, error);
  if (!text) {
    sf::Debug::LogError("Level data: " + file + " " + error + "; the built-in levels are used.");
    return BuiltIn();
  }
  return FromText(*text, file);
}

LevelData LevelData::FromText(const std::string& text, const std::string& origin) {
  std::string error;
  auto json = JsonValue::Parse(text, error);
  if (!json) {
    sf::Debug::LogError("Level data: " + origin + " is not valid JSON (" + error +
                        "); the built-in levels are used. Fix the file and restart.");
    return BuiltIn();
  }
  if (!json->isObject()) {
    sf::Debug::LogError("Level data: " + origin + " should hold an object with \"levels\"; the built-in levels are used.");
    return BuiltIn();
  }
  DataReader r(kFile);
  LevelData data;
  // Set once the text has parsed, and it stays true even if the levels below come from the
  // built-in set.
  data.fromFile = true;
  const LevelData defaults = BuiltIn();
  // A "city" object is not merged with the built-in city: if it has no "ramps", the city has none.
  // The built-in ramps, pads, coins and traffic loop come only when the whole section is absent.
  if (const JsonValue* city = r.Object(*json, "city", "")) ReadCity(r, *city, data.city);
  else data.city = defaults.city;
  if (const JsonValue* levels = r.List(*json, "levels", "")) {
    const size_t n = r.Count(*levels, kMaxLevels, "levels");
    for (size_t i = 0; i < n; ++i) {
      const std::string at = "levels[" + std::to_string(i) + "]";
      const JsonValue& j = levels->items()[i];
      LevelInfo level;
      level.name = "Level " + std::to_string(i + 1);
      if (!j.isObject()) {
        // The entry stays in the list, so later levels keep their numbers: a bad third entry still
        // becomes "Level 3".
        r.Problem(at, "should be an object; this level keeps its defaults");
      } else {
        ReadLevel(r, j, level, at);
      }
      if (level.roboEnemies.empty() && level.flyEnemies.empty())
        r.Problem(at, "has no enemies; it is won as soon as it starts");
      data.levels.push_back(std::move(level));
    }
  }
  if (data.levels.empty()) {
    r.Problem("levels", "is missing or empty; the built-in levels are used");
    data.levels = defaults.levels;
  }
  data.freeMode = defaults.freeMode;
  // A given free mode starts from a bare LevelInfo, not from the built-in one: an object holding
  // only "timeLimit" has no enemies, no objective and a spawn at the origin.
  if (const JsonValue* free = r.Object(*json, "freeMode", "")) {
    LevelInfo f;
    f.name = "Free Roam";
    f.timeLimit = 240.f;
    ReadLevel(r, *free, f, "freeMode");
    data.freeMode = std::move(f);
  }
  // Has to follow the last read, so that problems from every section are included.
  r.Report();
  return data;
}

// Needs no file, so it can stand in after any failure. It leaves fromFile false, which tells
// callers where the data came from.
LevelData LevelData::BuiltIn() {
  LevelData d;
  CityLayout& c = d.city;
  c.ramps = {{{0.f, 0.f, 60.f}, 0.f, 14.f, 8.f, 3.f}, {{120.f, 0.f, -30.f}, 90.f, 14.f, 8.f, 3.f}};
  c.landingPads = {{0.f, 0.f, 0.f}, {120.f, 0.f, 120.f}};
  // A lane off the street's middle, where the robots stand at their spawn points.
  for (int i = -2; i <= 2; ++i) c.coins.push_back({5.f, 1.5f, 30.f * i + 15.f});
  c.trafficLoop = {{-117.f, 0.f, -123.f}, {123.f, 0.f, -117.f}, {117.f, 0.f, 123.f}, {-123.f, 0.f, 117.f}};
  const char* names[] = {"Downtown Patrol", "Harbour Lights", "Eastside Siege", "Sky Raid", "Final Stand"};
  for (int l = 0; l < 5; ++l) {
    LevelInfo level;
    level.name = names[l];
    // Level index 0 gets 180 seconds and index 4 gets 300, as the enemies grow from 2 robots and 1
    // flyer to 6 and 5.
    level.timeLimit = 180.f + 30.f * l;
    level.objective = "Destroy every enemy robot and drone before the timer runs out.";
    level.spawn = {{0.f, 0.f, -150.f}, 0.f};
    level.introPath = {{-60.f, 80.f, -200.f}, {0.f, 30.f, -170.f}};
    level.introLookAt = {0.f, 0.f, -120.f};
    for (int i = 0; i < 2 + l; ++i) {
      EnemySpot e;
      // Fills rows of three using integer division: i = 4 gives column 1 and row 1, so (0, 0,
      // -20), and its patrol runs between z = -8 and z = -32.
      e.position = {60.f * (i % 3 - 1), 0.f, -60.f + 40.f * (i / 3)};
      e.patrol = {e.position + sf::Vec3(0.f, 0.f, 12.f), e.position - sf::Vec3(0.f, 0.f, 12.f)};
      level.roboEnemies.push_back(e);
    }
    for (int i = 0; i < 1 + l; ++i) {
      EnemySpot e;
      // The same row scheme 18 units up, with rows 30 apart: i = 3 starts the second row at (-60,
      // 18, 30).
      e.position = {-60.f + 60.f * (i % 3), 18.f, 30.f * (i / 3)};
      e.hp = 60;
      level.flyEnemies.push_back(e);
    }
    d.levels.push_back(std::move(level));
  }
  d.freeMode.name = "Free Roam";
  d.freeMode.timeLimit = 240.f;
  d.freeMode.objective = "Free roam: explore the city, collect coins and smash robots for four minutes.";
  d.freeMode.spawn = {{0.f, 0.f, -30.f}, 0.f};
  for (int i = 0; i < 4; ++i) {
    EnemySpot e;
    // Four robots in a line at x = -120, -40, 40 and 120, without patrol points.
    e.position = {-120.f + 80.f * i, 0.f, 60.f};
    d.freeMode.roboEnemies.push_back(e);
  }
  return d;
}

}  // namespace content
