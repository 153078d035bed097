#pragma once
// Builds the fight's part of the gameplay HUD inside the gameplay panel: the crosshair at the
// screen's centre (hidden until a weapon in hand asks for it), the hit marker around it and the
// ring of damage marks, driven by a CombatHud.
namespace sf {
class GameObject;
}

namespace content {

struct CombatHudParts {
  sf::GameObject* crosshair = nullptr;  ///< the launchers' crosshair, inactive until a weapon is in hand
  sf::GameObject* hitMarker = nullptr;
};

/// Adds the crosshair, hit marker and damage marks to `hudPanel` (the gameplay panel).
CombatHudParts BuildCombatHud(sf::GameObject* hudPanel);

}  // namespace content
