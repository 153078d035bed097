#pragma once
// Builds what belongs to each level of the gameplay scene: its content object (inactive until
// the level manager picks it) holding its enemies tagged "RoboEnemy" and "FlyEnemy" with their
// patrol points, its spawn point, and the intro flight of the level camera (one animator state
// per level, chosen by the integer parameter "Level", ending with the event "StopLevelCamera").
#include <vector>

#include "content/LevelData.h"

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace content {

struct LevelParts {
  std::vector<sf::GameObject*> contents;  ///< per level, inactive
  std::vector<sf::GameObject*> spawns;    ///< per level
  sf::GameObject* freeMode = nullptr;     ///< the free mode's enemies, inactive
};

LevelParts BuildLevels(sf::World& world, const LevelData& data);

/// Adds the intro states to the animator on `camera` (which also carries LevelStartCamera).
void BuildIntroFlights(sf::GameObject* camera, const LevelData& data);

}  // namespace content
