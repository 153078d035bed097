#pragma once
// The robot's and the flying car's on-screen controls follow the form changes through three
// class-wide flags. The form switching raises them; a TouchLayer sits beside each TouchController
// of those controls and, at the start of its own update, applies a raised flag to the zones of its
// controller and clears it (the first active layer to see a flag is the one that acts).
//
// Zone indexes are those of the controller's zone list, laid out by the scene: 1 the flying car's
// fire zone, 2 the robot's fire zone, 3 the robot's transform zone (it emulates the E key, which
// starts the robot-to-car change).
#include "platform/core/Behaviour.h"

class TouchLayer : public sf::BehaviourOf<TouchLayer> {
public:
  /// Form the controls are laid out for: 1 robot, 2 car, 3 flying car.
  static inline int PlayerState = 0;
  /// Apply the layout of PlayerState at the next update.
  static inline bool ChangeOccour = false;
  /// A robot-to-car change has started: switch the transform zone's key emulation off.
  static inline bool ChangeOccour2 = false;

  /// The zone index of the flying car's own zone, the robot's fire zone and its transform zone.
  static constexpr int kFlyZone = 1;
  static constexpr int kRobotFireZone = 2;
  static constexpr int kTransformZone = 3;

  /// Puts the three flags back to their state before any level ran (tests, a new level run).
  static void ResetFlags();

  void Update() override;
};
