#pragma once
// The enemies of the gameplay scene and everything they bring along: foot robots walking the
// navmesh between patrol points, enemy vehicles and flying enemies, each with its weapons, shots
// (EnemyDamage carriers), hit sounds, fire effect and wreck; traffic that gets smashed; spawners;
// the F4 debug overlay of the attack boxes; and the damage-carrying (Damage) projectile templates
// for the player's weapons.
//
// The scene builder makes one EnemyPrefabs (which makes the templates, never drawn or updated)
// and then places enemies with it, either one by one or a whole challenge level at once with
// PopulateLevel. Foot robots need a static ground collider in the scene: the navmesh is built
// from the scene's static colliders.
//
// Tags: foot robots and vehicles "RoboEnemy", flyers "FlyEnemy" (what the level counts), moving
// traffic "RagdollRedCar" / "RagdollBlueCar" / "RagdollYellowCar", parked cars "TrafficCar".
// Every enemy is on the layer "Enemy"; their shots pass through other enemies.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace content {

enum class CarColour { Red, Blue, Yellow };

enum class EnemyKind { FootRobot, Vehicle, Flyer };

/// Where one enemy of a level goes and how it moves (what a level's data gives for it).
struct EnemyPlacement {
  sf::Vec3 position{0.f};         ///< world position, units (flyers: their height too)
  int hp = 0;                     ///< hit points; 0 or less keeps the kind's own (100, 200, 150)
  std::vector<sf::Vec3> patrol;   ///< patrol points in world units; ground kinds use x and z
  bool randomPatrol = false;      ///< random points with pauses instead of list order
  float circleRadius = 14.f;      ///< flyers without patrol points circle their post this wide
};

/// How many enemies of each kind a challenge level has.
struct LevelEnemyCounts {
  int footRobots = 0;
  int vehicles = 0;
  int flyers = 0;
  int total() const { return footRobots + vehicles + flyers; }
};

class EnemyPrefabs {
public:
  /// Number of challenge levels with a layout of their own; later levels use the last layout.
  static constexpr int kLevelLayouts = 5;

  /// Makes every template (under one root template object).
  explicit EnemyPrefabs(sf::World& world);

  // --- enemies (positions in world units) ---
  /// A foot robot at `at` patrolling `patrol` in list order, or at random with 1-3 s pauses.
  sf::GameObject* FootRobot(const sf::Vec3& at, const std::vector<sf::Vec3>& patrol, bool randomPatrol,
                            sf::GameObject* parent = nullptr);
  /// An enemy vehicle driving straight at its patrol points; it smashes the traffic it rams.
  sf::GameObject* Vehicle(const sf::Vec3& at, const std::vector<sf::Vec3>& patrol, bool randomPatrol,
                          sf::GameObject* parent = nullptr);
  /// A flying enemy cruising between points in the air.
  sf::GameObject* Flyer(const sf::Vec3& at, const std::vector<sf::Vec3>& patrol, bool randomPatrol,
                        sf::GameObject* parent = nullptr);

  /// An enemy of `kind` as a level's data places it. Flyers with no patrol points circle
  /// `position` at its height through eight points of `circleRadius`; ground kinds with none stand
  /// guard where they are.
  sf::GameObject* Enemy(EnemyKind kind, const EnemyPlacement& placement, sf::GameObject* parent = nullptr);
  /// The kind a level's robot spot gets: every fourth spot (index 3, 7, ...) is an enemy vehicle,
  /// the others foot robots.
  static EnemyKind KindOfRobotSpot(int index) { return index % 4 == 3 ? EnemyKind::Vehicle : EnemyKind::FootRobot; }

  // --- traffic, spawners, debug ---
  /// A car of `colour` driving round the closed chain of waypoints `loop` at `speed` units/s.
  /// Returns the car.
  sf::GameObject* TrafficLoop(CarColour colour, const std::vector<sf::Vec3>& loop, float speed,
                              sf::GameObject* parent = nullptr);
  /// A parked car (tag "TrafficCar"): pushed by blasts, smashed into a red wreck by explosions.
  sf::GameObject* ParkedCar(const sf::Vec3& at, float headingDegrees, sf::GameObject* parent = nullptr);
  /// A battle area marker with a spawner dropping steel girders into it (at most 8 at a time).
  sf::GameObject* GirderDrop(const sf::Vec3& at, sf::GameObject* parent = nullptr);
  /// The object that toggles the attack-box overlay with F4 (one per scene).
  sf::GameObject* DebugOverlay(sf::GameObject* parent = nullptr);

  // --- whole levels ---
  /// Enemies, traffic and parked cars of challenge level `level` (1-based), around `levelRoot`'s
  /// position and under it, so that activating the level's content activates them.
  void PopulateLevel(int level, sf::GameObject* levelRoot);
  /// What PopulateLevel places for `level`.
  static LevelEnemyCounts CountsOfLevel(int level);

  // --- templates for the player's weapons (projectiles carrying Damage) ---
  /// A fast round hurting what it hits (20).
  sf::GameObject* playerRoundTemplate() const { return playerRound_; }
  /// A rocket blasting every enemy within 8 units (60) and pushing bodies away.
  sf::GameObject* playerRocketTemplate() const { return playerRocket_; }

  // --- the templates themselves (tests, spawners of other content) ---
  sf::GameObject* footRobotTemplate() const { return footRobot_; }
  sf::GameObject* vehicleTemplate() const { return vehicle_; }
  sf::GameObject* flyerTemplate() const { return flyer_; }
  sf::GameObject* carWreckTemplate(CarColour c) const;

private:
  sf::GameObject* MakeShot(const std::string& name, bool enemyShot, bool explosive, int damage, float speed,
                           const sf::Vec4& colour);
  sf::GameObject* MakeWreck(const std::string& name, const sf::Vec3& size, const sf::Vec4& colour, bool smashesTraffic);
  sf::GameObject* MakeEffect(const std::string& name, const sf::Vec4& colour, int burst);
  void AddFire(sf::GameObject* enemy, const sf::Vec3& at);
  /// A gun on `mount` (the enemy itself or a part of it that turns) whose shots belong to `enemy`.
  void AddGun(sf::GameObject* mount, const std::string& name, const sf::Vec3& at, sf::GameObject* shot, float rate,
              int magazine, sf::GameObject* enemy = nullptr);
  /// Weapons, health (with its bar `barHeight` units over the origin), hit sounds, score, wreck.
  void ArmEnemy(sf::GameObject* enemy, int hp, int score, sf::GameObject* wreck, float barHeight);
  sf::GameObject* Place(sf::GameObject* templ, const sf::Vec3& at, sf::GameObject* parent);
  std::vector<sf::Ref<sf::Transform>> Points(const std::vector<sf::Vec3>& points, sf::GameObject* parent);
  sf::GameObject* MakeCar(const std::string& name, const sf::Vec4& colour, bool parked);

  sf::World& world_;
  sf::GameObject* root_ = nullptr;
  sf::GameObject* footRobot_ = nullptr;
  sf::GameObject* vehicle_ = nullptr;
  sf::GameObject* flyer_ = nullptr;
  sf::GameObject* enemyBullet_ = nullptr;
  sf::GameObject* enemyShell_ = nullptr;
  sf::GameObject* playerRound_ = nullptr;
  sf::GameObject* playerRocket_ = nullptr;
  sf::GameObject* redWreck_ = nullptr;
  sf::GameObject* blueWreck_ = nullptr;
  sf::GameObject* yellowWreck_ = nullptr;
  sf::GameObject* movingCar_[3] = {nullptr, nullptr, nullptr};
  sf::GameObject* parkedCar_ = nullptr;
  sf::GameObject* girder_ = nullptr;
  int placed_ = 0;  // numbers the placed objects' names
};

}  // namespace content
