#pragma once
// The creature rigs of the gameplay scene: a simple robot, a rhino, a snake and two dogs, playable
// as further player rigs after the transforming ones (player numbers 7 to 11 with the six rigs of
// data/rigs.json). They walk by tank steering (turn with "Horizontal", run with "Vertical"), the
// dogs rise and sink on I and M, and all of them are followed by the robot camera (HeroCamera on
// the "TransformerCamera", off until the intro ends like the robots'). They cannot transform:
// the car and flying-car lists have no entry for them.
//
// Each creature shows a blue overlay while it is in a "waterplane" volume (the city's lake): the
// overlay is the first child of a UI root tagged "Canvas" made here; the snake finds it by that
// tag, the others are given it.
//
// The scene builder calls AddCreatureRigs once, after the transforming rigs are in the manager's
// lists; the builders below serve tests and other scenes (menu stands).
#include <string>
#include <vector>

namespace sf {
class GameObject;
class Transform;
class World;
}  // namespace sf

class MyGameManager;
class levelManager;

namespace content {

enum class CreatureKind { SimpleRobot, Rhino, Snake, Dog, Dog2 };

/// The five kinds in their player order.
inline constexpr CreatureKind kCreatureKinds[] = {CreatureKind::SimpleRobot, CreatureKind::Rhino, CreatureKind::Snake,
                                                  CreatureKind::Dog, CreatureKind::Dog2};
/// "Robo", "Rhino", "Snake", "Dog", "Hound".
const char* CreatureName(CreatureKind kind);

/// One playable creature: a root object (tag "Player", layer "Player", inactive) with its model
/// (a node named "head" for the first-person view), character controller, animation, steering,
/// water overlay and a disabled hero camera placing `camera`.
sf::GameObject* BuildCreatureRig(sf::World& world, CreatureKind kind, sf::Transform* camera, sf::GameObject* waterOverlay);

/// A creature's look alone, for display: a node under `parent` (a root when none) holding its
/// "Model" and the animation the playable rig has (idle while nothing steers it).
sf::GameObject* BuildCreatureModel(sf::World& world, CreatureKind kind, sf::GameObject* parent, const std::string& name);

/// The UI root tagged "Canvas" whose first child is the water overlay (hidden, click-through).
/// Returns the overlay.
sf::GameObject* BuildWaterOverlay(sf::World& world);

/// Adds the five creatures to a built gameplay scene: placed where the rigs start, listed in
/// `gm`'s TrasformerPlayers and `lm`'s Players after the rigs already there. Also marks the
/// flying-car templates as the player's planes. Returns the creatures in kCreatureKinds order.
std::vector<sf::GameObject*> AddCreatureRigs(sf::World& world, MyGameManager& gm, levelManager& lm);

// --- spinners for menu content ---
/// A menu model turning one degree per frame about its up axis.
void SpinMenuModel(sf::GameObject* model);
/// A menu model whose spin speeds up over `rampSeconds` to `degreesPerFrame` and stays upright.
void SpinMenuModelRamped(sf::GameObject* model, float degreesPerFrame, float rampSeconds);
/// A button turning `degreesPerFrame` about its own z axis.
void SpinButton(sf::GameObject* button, float degreesPerFrame);

}  // namespace content
