#pragma once
// "Splash" (build index 0): the title card the game opens on. It hands over to the menu scene at
// once, and the title card stays up as the loading screen while the menu loads.
namespace sf {
class World;
}

namespace content {

/// Registers "Splash" under build index 0.
void RegisterSplashScene();
/// Fills `world` with the splash (the registered builder, without the persistent objects).
void BuildSplashScene(sf::World& world);

}  // namespace content
