#pragma once
// "MainMenu" (build index 1): every menu screen as a panel of one canvas, the main menu active,
// the scene loader with its loading screen, and the persistent objects.
namespace sf {
class World;
}

namespace content {

/// Registers "MainMenu" under build index 1.
void RegisterMenuScene();
/// Fills `world` with the menu scene (the registered builder, without the persistent objects).
void BuildMenuScene(sf::World& world);

}  // namespace content
