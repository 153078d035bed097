/*
 * Turns JSON text into a RigData by laying the file's values over the built-in ones, so a gap in
 * the file leaves the default in place. Load finds and reads the text, FromText parses it and
 * walks the lists, and ReadRig fills one rig through the DataReader. A missing file, unparsable
 * text or a wrong outer shape falls back to BuiltIn as a whole, while a bad value inside a good
 * file costs only that value. One DataReader serves the whole parse, and its Report comes last,
 * after each step that can record a problem.
 */
#include "content/RigData.h"

#include "content/DataReader.h"
#include "platform/store/JsonValue.h"
#include "platform/core/Debug.h"
#include "platform/store/GameData.h"

namespace content {

namespace {

constexpr const char* kFile = "rigs.json";

// `rig` arrives holding its defaults, and a section that yields no object is skipped, so its
// fields stay as they were. `at` is the path shown in messages, for example "rigs[2]", which grows
// to "rigs[2].car" for a section.
void ReadRig(DataReader& r, const JsonValue& j, RigInfo& rig, const std::string& at) {
  r.String(j, "name", rig.name, at);
  r.Int(j, "price", rig.price, at);
  if (const JsonValue* colors = r.Object(j, "colors", at)) {
    const std::string c = at + ".colors";
    r.Color(*colors, "body", rig.body, c);
    r.Color(*colors, "accent", rig.accent, c);
    r.Color(*colors, "trim", rig.trim, c);
    r.Color(*colors, "glow", rig.glow, c);
  }
  if (const JsonValue* robot = r.Object(j, "robot", at)) {
    r.Float(*robot, "height", rig.robotHeight, at + ".robot");
    r.Float(*robot, "bulk", rig.robotBulk, at + ".robot");
    r.Float(*robot, "moveSpeed", rig.moveSpeed, at + ".robot");
  }
  if (const JsonValue* car = r.Object(j, "car", at)) {
    r.Float(*car, "length", rig.carLength, at + ".car");
    r.Float(*car, "width", rig.carWidth, at + ".car");
    r.Float(*car, "height", rig.carHeight, at + ".car");
    r.Float(*car, "topSpeed", rig.carTopSpeed, at + ".car");
    r.Float(*car, "acceleration", rig.carAcceleration, at + ".car");
  }
  if (const JsonValue* fly = r.Object(j, "flyingCar", at)) {
    r.Float(*fly, "wingSpan", rig.wingSpan, at + ".flyingCar");
    r.Float(*fly, "maxSpeed", rig.flyMaxSpeed, at + ".flyingCar");
  }
  if (const JsonValue* weapon = r.Object(j, "weapon", at)) {
    r.Int(*weapon, "damage", rig.weaponDamage, at + ".weapon");
    r.Float(*weapon, "fireRate", rig.fireRate, at + ".weapon");
  }
  // Sizes outside what the rigs are built for would make a robot the camera cannot frame or a
  // car that cannot stand on its wheels.
  auto clamp = [&](float& v, float lo, float hi, const char* name) {
    if (v < lo || v > hi) {
      // to_string prints six decimals, and four characters leave "0.60" or "6.50", which suits
      // limits below 10.
      r.Problem(at + "." + name, "must lie between " + std::to_string(lo).substr(0, 4) + " and " +
                                     std::to_string(hi).substr(0, 4) + "; it is held to that range");
      v = v < lo ? lo : hi;
    }
  };
  // The clamps run after all sections are read, so defaults and file values meet the same limits.
  // A robot height of 7 is reported and becomes 5; a bulk of 0.5 becomes 0.6.
  clamp(rig.robotHeight, 2.f, 5.f, "robot.height");
  clamp(rig.robotBulk, 0.6f, 1.6f, "robot.bulk");
  clamp(rig.carLength, 3.f, 6.5f, "car.length");
  clamp(rig.carWidth, 1.5f, 2.8f, "car.width");
  clamp(rig.carHeight, 0.9f, 2.2f, "car.height");
  clamp(rig.wingSpan, 3.f, 9.f, "flyingCar.wingSpan");
}

}  // namespace

RigData RigData::Load(const std::string& path) {
  const std::string file = path.empty() ? sf::GameDataPath(kFile) : path;
  if (file.empty()) {
    sf::Debug::LogError(std::string("Rig data: ") + kFile + " was not found in the game data folders; the built-in rigs are used.");
    return BuiltIn();
  }
  std::string error;
  auto text = JsonValue::ReadFile(file, error);
  if (!text) {
    sf::Debug::LogError("Rig data: " + file + " " + error + "; the built-in rigs are used.");
    return BuiltIn();
  }
  return FromText(*text, file);
}

RigData RigData::FromText(const std::string& text, const std::string& origin) {
  std::string error;
  auto json = JsonValue::Parse(text, error);
  const JsonValue* list = json && json->isObject() ? json->Find("rigs") : nullptr;
  if (!json || !list || !list->isArray()) {
    sf::Debug::LogError("Rig data: " + origin + (json ? " should hold an object with a \"rigs\" list" : " is not valid JSON (" + error + ")") +
                        "; the built-in rigs are used. Fix the file and restart.");
    return BuiltIn();
  }
  DataReader r(kFile);
  RigData data;
  data.fromFile = true;
  const RigData defaults = BuiltIn();
  data.creaturePrices = defaults.creaturePrices;
  if (const JsonValue* prices = r.Object(*json, "creaturePrices", "")) {
    for (const auto& [name, v] : prices->members()) {
      // The range tests stand before the cast because converting a double too large for int is
      // undefined. After them, comparing with the truncated value rejects fractions: 2.5 differs
      // from 2.
      if (!v.isNumber() || v.asNumber() < 0 || v.asNumber() > 1e9 || v.asNumber() != static_cast<int>(v.asNumber())) {
        r.Problem("creaturePrices." + name, "should be a whole number of coins, 0 or more; it keeps its default");
        continue;
      }
      // A name without a built-in price is added to the map; a known one is overwritten.
      data.creaturePrices[name] = static_cast<int>(v.asNumber());
    }
  }
  for (size_t i = 0; i < list->items().size(); ++i) {
    const std::string at = "rigs[" + std::to_string(i) + "]";
    // Defaults are matched by position, not by name: the third entry starts from the third
    // built-in rig, and entries past the built-in ones start from a plain RigInfo. A broken entry
    // is still pushed, because dropping it would shift the number of each rig after it.
    RigInfo rig = i < defaults.rigs.size() ? defaults.rigs[i] : RigInfo{};
    if (!list->items()[i].isObject()) {
      r.Problem(at, "should be an object; this rig keeps its defaults");
    } else {
      ReadRig(r, list->items()[i], rig, at);
    }
    data.rigs.push_back(rig);
  }
  if (data.rigs.empty()) {
    r.Problem("rigs", "is empty; the built-in rigs are used");
    data.rigs = defaults.rigs;
  }
  r.Report();
  return data;
}

// Each rig sets only what differs from RigInfo's initialisers, so changing an initialiser also
// changes the rigs that leave that field alone. The order matters, as FromText pairs file entries
// with these by index.
RigData RigData::BuiltIn() {
  RigData d;
  d.creaturePrices = {{"Robo", 1500}, {"Rhino", 6000}, {"Snake", 3000}, {"Dog", 1000}, {"Hound", 2500}};
  RigInfo a;
  a.name = "Vanguard";
  d.rigs.push_back(a);
  RigInfo b;
  b.name = "Crimson Fury";
  b.price = 2000;
  b.body = {0.78f, 0.12f, 0.1f, 1.f};
  b.accent = {0.16f, 0.16f, 0.18f, 1.f};
  b.glow = {1.f, 0.75f, 0.2f, 1.f};
  b.robotHeight = 3.6f;
  b.robotBulk = 1.25f;
  d.rigs.push_back(b);
  RigInfo c;
  c.name = "Volt Runner";
  c.price = 3500;
  c.body = {0.96f, 0.78f, 0.1f, 1.f};
  c.accent = {0.12f, 0.12f, 0.12f, 1.f};
  c.robotHeight = 3.f;
  c.robotBulk = 0.85f;
  d.rigs.push_back(c);
  RigInfo e;
  e.name = "Jade Titan";
  e.price = 5000;
  e.body = {0.15f, 0.6f, 0.35f, 1.f};
  e.accent = {0.75f, 0.78f, 0.8f, 1.f};
  e.robotHeight = 3.9f;
  e.robotBulk = 1.45f;
  d.rigs.push_back(e);
  RigInfo f;
  f.name = "Nightshade";
  f.price = 8000;
  f.body = {0.42f, 0.18f, 0.66f, 1.f};
  f.accent = {0.1f, 0.85f, 0.9f, 1.f};
  f.robotHeight = 3.5f;
  f.robotBulk = 0.75f;
  d.rigs.push_back(f);
  return d;
}

}  // namespace content
