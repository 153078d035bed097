#pragma once
// Builds the city of the gameplay scene from its layout: ground, streets with lane markings,
// blocks with pavements and buildings of varied heights and colours, a park or two, the lake
// (tagged "waterplane"), ramps, street lights, the traffic loop (waypoints tagged "AIPOINT" and
// cars driving it: red, blue and yellow ones carry the wreck tags, the others "TrafficCar"),
// parked cars carrying the wreck tags, coins tagged
// "PickPoint" and the landing volumes where a flying car becomes a road car again.
#include <vector>

#include "content/LevelData.h"

namespace sf {
class GameObject;
class World;
}  // namespace sf
class TriggerToChangeCar;

namespace content {

struct CityParts {
  sf::GameObject* root = nullptr;                  ///< "Env": everything of the city
  std::vector<TriggerToChangeCar*> landingVolumes; ///< their manager is set by the scene
  std::vector<sf::GameObject*> trafficPoints;      ///< the loop's waypoints
  /// Street crossings (x, z), where enemies and spawn points may stand clear of buildings.
  std::vector<sf::Vec3> crossings;
  /// Units from the city's centre to each edge of the play area (a square); the ground and the
  /// distant scenery reach well beyond it.
  float playHalfSize = 0.f;
};

CityParts BuildCity(sf::World& world, const CityLayout& city);

/// True when (x, z) lies on a street of `city` (not inside a block).
bool OnStreet(const CityLayout& city, float x, float z, float margin = 0.f);

}  // namespace content
