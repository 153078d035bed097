#pragma once
// Builds the interface of the gameplay scene on the canvas "GameCanvas": the heads-up display,
// the three control layers with their touch zones, the pause, briefing, tutorial and end panels,
// and binds every button to its operation on the level's manager.
//
// Touch zones of the robot and flying-car layers share one index layout (the form switching
// shows and hides them by index): 0 move stick, 1 the flying car's fire, 2 the robot's fire,
// 3 the transform zone (key E), 4 the flight view (key C), 5 look stick, 6 first-person or
// next-weapon, 7 third-person view. Zones a layer has no use for stay hidden. The robot's orbit
// view zone (key 3) is outside that layout.
//
// The sticks, pedals and fire zones are on the screen only while the player plays by touch; the
// buttons a desktop player clicks (form changes, weapon, landing, camera views) always are, small
// and labelled with their keys.
#include <string>

namespace sf {
class GameObject;
class Text;
class World;
}  // namespace sf
class MyGameManager;

namespace content {

struct HudParts {
  sf::GameObject* canvas = nullptr;
  sf::Text* levelTitle = nullptr;   ///< the level's name under the timer
  sf::Text* briefingTitle = nullptr;
  sf::GameObject* turnBackNotice = nullptr;  ///< "TURN BACK" at the edge of the play area (hidden)
};

/// Builds the interface and sets every panel, text, slider and control layer reference of `gm`.
HudParts BuildHud(sf::World& world, MyGameManager* gm);

}  // namespace content
