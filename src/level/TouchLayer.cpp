/*
 * Applies the form-change flags shared by all layers to this object's touch controller; without a
 * controller it returns before reading them, so a raised flag stays raised.
 */
#include "level/TouchLayer.h"

#include "platform/core/GameObject.h"
#include "platform/input/TouchController.h"

void TouchLayer::ResetFlags() {
  PlayerState = 0;
  ChangeOccour = false;
  ChangeOccour2 = false;
}

void TouchLayer::Update() {
  auto* controller = gameObject()->GetComponent<sf::TouchController>();
  if (!controller) return;
  if (ChangeOccour) {
    if (PlayerState == 3) {
      controller->ShowZone(kFlyZone);
      controller->HideZone(kTransformZone);
      controller->HideZone(kRobotFireZone);
    } else if (PlayerState == 1) {
      controller->HideZone(kFlyZone);
      controller->SetKeyEmulation(kTransformZone, true);
      controller->ShowZone(kTransformZone);
      controller->ShowZone(kRobotFireZone);
    } else {
      controller->HideZone(kFlyZone);
    }
    ChangeOccour = false;
  }
  // Runs after the layout step, so when both flags are raised for the robot the emulation ends up
  // off.
  if (ChangeOccour2) {
    controller->SetKeyEmulation(kTransformZone, false);
    ChangeOccour2 = false;
  }
}
