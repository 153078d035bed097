#pragma once
// The objects that must exist before anything else and live for the whole run: the ad
// configuration, the two ad-network wrappers, the connectivity check, the reward dispatcher, the
// rewarded-video entry and the sound manager. Every scene builder of the game calls this first
// (through WithPersistentObjects), so the game gets them whichever scene it starts on - the
// splash, a scene named with --scene, or a test's fixture - and gets them once.
#include <functional>

namespace sf {
class World;
}

namespace content {

/// Makes the persistent objects in `world`, each a root object named after its behaviour that
/// survives scene loads, unless they are there already. True when it made them.
bool BuildPersistentObjects(sf::World& world);
/// `build` preceded by BuildPersistentObjects: what the game registers as a scene builder.
std::function<void(sf::World&)> WithPersistentObjects(std::function<void(sf::World&)> build);

}  // namespace content
