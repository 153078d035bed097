#pragma once
// "Main_Scene 1" (build index 2): the gameplay scene. A city built from data/levels.json, the
// player rigs from data/rigs.json, the level manager and the level props, cameras, minimap and
// the whole interface, every button bound to its operation.
namespace sf {
class World;
}

namespace content {

/// Registers "Main_Scene 1" under build index 2.
void RegisterMainScene();
/// Fills `world` with the gameplay scene (the registered builder).
void BuildMainScene(sf::World& world);

}  // namespace content
