/*
 * Flips one class-wide flag, so a second instance would undo the first one's toggle in the same
 * frame.
 */
#include "enemies/EnemyDebugOverlay.h"

#include "platform/input/Input.h"

void EnemyDebugOverlay::Update() {
  if (sf::Input::GetKeyDown(sf::KeyCode::F4)) Visible = !Visible;
}
