#pragma once
// What data/levels.json holds: the city's layout and the challenge levels (time limit, objective,
// spawn pose, intro flight, enemies) and the free mode. The gameplay scene is built from it.
//
// A file that cannot be read or parsed is logged as an error and the built-in layout below is
// used, so the game still starts; a broken entry inside a good file is logged as a warning and
// only that entry is left out (a broken level keeps its defaults, a broken enemy is left out).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace content {

struct EnemySpot {
  sf::Vec3 position{0.f};          ///< world position, units
  int hp = 100;                    ///< hit points
  std::vector<sf::Vec3> patrol;    ///< robots: patrol points walked in turn (world x, z)
  float radius = 14.f;             ///< flying enemies: circle radius, units
};

struct Pose {
  sf::Vec3 position{0.f};  ///< units
  float yaw = 0.f;         ///< degrees about the vertical axis, 0 = facing +z
};

struct LevelInfo {
  std::string name = "Level";
  float timeLimit = 180.f;    ///< seconds
  std::string objective;      ///< briefing text
  Pose spawn;
  std::vector<sf::Vec3> introPath;  ///< intro camera positions, flown through in order
  sf::Vec3 introLookAt{0.f};        ///< what the intro camera looks at
  float introSeconds = 6.f;
  std::vector<EnemySpot> roboEnemies;
  std::vector<EnemySpot> flyEnemies;
};

struct Ramp {
  sf::Vec3 position{0.f};  ///< centre of its foot, units
  float yaw = 0.f;         ///< degrees; the ramp rises along its forward
  float length = 14.f, width = 8.f, height = 3.f;  ///< units
};

struct CityLayout {
  int seed = 7;             ///< picks building heights and colours
  int blocksX = 6, blocksZ = 6;
  float blockSize = 44.f;   ///< units along each side of a block
  float streetWidth = 16.f; ///< units
  sf::Vec3 waterCenter{-90.f, 0.f, 90.f};  ///< world x, z of the lake
  sf::Vec3 waterSize{100.f, 0.f, 100.f};   ///< x, z extent, units
  std::vector<Ramp> ramps;
  std::vector<sf::Vec3> landingPads;   ///< "FlyCar" volumes on the ground or roofs (centre)
  std::vector<sf::Vec3> coins;         ///< "PickPoint" coins
  std::vector<sf::Vec3> trafficLoop;   ///< waypoints (x, z) the traffic cars drive round
  int trafficCars = 6;
  int parkedCars = 10;
};

struct LevelData {
  CityLayout city;
  std::vector<LevelInfo> levels;
  LevelInfo freeMode;
  /// True when the file could be read (even with some entries left out).
  bool fromFile = false;

  /// Reads the file (data/levels.json when `path` is empty). Never throws; problems are logged.
  static LevelData Load(const std::string& path = "");
  /// Parses a file's text; `origin` names it in log lines.
  static LevelData FromText(const std::string& text, const std::string& origin);
  /// The layout used when no file can be read: five levels and the free mode.
  static LevelData BuiltIn();
};

}  // namespace content
