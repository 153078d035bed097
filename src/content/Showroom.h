#pragma once
// The lit stage behind the player selection screen: every player rig of the gameplay scene, in
// the gameplay scene's order (the transforming rigs of data/rigs.json, then the creature rigs),
// each on a turntable with its car form turning beside it (a creature has no car form: its
// turntable stays empty). Two neon strips are the lights the screen flickers; a sign on the back
// wall turns on its own. Only entry 0 is shown at the start.
//
// The stage hangs under `parent` (the screen's panel), so it and its camera are only there while
// the screen is shown; the camera's depth puts it above any other camera of the menu scene.
#include <string>
#include <vector>

namespace sf {
class GameObject;
class World;
}  // namespace sf

namespace content {

struct Showroom {
  sf::GameObject* root = nullptr;
  sf::GameObject* camera = nullptr;
  std::vector<sf::GameObject*> items;  ///< display model of each rig
  std::vector<sf::GameObject*> cars;   ///< its car form (an empty node for a creature)
  std::vector<int> prices;             ///< coins
  std::vector<std::string> names;
  sf::GameObject* light1 = nullptr;
  sf::GameObject* light2 = nullptr;
};

Showroom BuildShowroom(sf::World& world, sf::GameObject* parent);

}  // namespace content
