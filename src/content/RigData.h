#pragma once
// What data/rigs.json holds: the transforming player rigs (index = rig number - 1), each with
// its name, price, colours, proportions and the tuning of its three forms, and the prices of the
// creature rigs that follow them in the player list. A file that cannot be read is logged as an error and the built-in rigs are used; a
// broken value inside a good file is logged and keeps its default.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace content {

struct RigInfo {
  std::string name = "Rig";
  int price = 0;                              ///< coins
  sf::Vec4 body{0.2f, 0.4f, 0.85f, 1.f};      ///< main armour colour, RGBA 0..1
  sf::Vec4 accent{0.92f, 0.92f, 0.95f, 1.f};  ///< second colour
  sf::Vec4 trim{0.1f, 0.1f, 0.12f, 1.f};      ///< joints, tyres, dark parts
  sf::Vec4 glow{0.3f, 0.9f, 1.f, 1.f};        ///< visor, lights, engine glow
  float robotHeight = 3.2f;   ///< units from the feet to the top of the head
  float robotBulk = 1.f;      ///< width factor of torso and limbs
  float moveSpeed = 6.f;      ///< robot walking speed, units/s
  float carLength = 4.4f, carWidth = 2.f, carHeight = 1.3f;  ///< units
  float carTopSpeed = 32.f;   ///< units/s
  float carAcceleration = 9.f;  ///< units/s²
  float wingSpan = 5.5f;      ///< flying car, units
  float flyMaxSpeed = 60.f;   ///< units/s
  int weaponDamage = 25;      ///< hit points per shot
  float fireRate = 6.f;       ///< shots per second
};

struct RigData {
  std::vector<RigInfo> rigs;
  /// Price in coins of each creature rig, by its name ("Robo", "Rhino", "Snake", "Dog", "Hound");
  /// the file's "creaturePrices" object over the built-in prices.
  std::map<std::string, int> creaturePrices;
  bool fromFile = false;

  /// Reads the file (data/rigs.json when `path` is empty). Never throws; problems are logged.
  static RigData Load(const std::string& path = "");
  static RigData FromText(const std::string& text, const std::string& origin);
  /// The rigs used when no file can be read.
  static RigData BuiltIn();
};

}  // namespace content
