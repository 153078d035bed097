#pragma once
// "Demo": a small scene that shows the engine at work without the game's content. A hangar
// launches drones on a delayed-call timer; a turret wakes up after a timed sequence and shoots
// the drones with named messages, its sight marker trailing the drone it fires at; drones break
// apart and are removed. Every event is logged. "Canvas/Banner/CloseDemo" quits.
#include "platform/core/Math.h"

namespace content {

/// Colour of the demo's title banner along the top of the screen (a screenshot test looks for it).
sf::Vec4 DemoBannerColour();

/// Registers the demo scene under the name "Demo".
void RegisterDemoScene();

}  // namespace content
