#pragma once
// Runs its object along a chain of waypoints (NextAiPointAssign on objects tagged "AIPOINT"):
// every frame it faces `target` and steps toward it at `speed`, never overshooting; entering a
// waypoint's trigger makes that waypoint's successor the new target.
//
// Its object needs a collider (and the waypoints trigger colliders) for the hand-over to happen.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class MoveAiPointsScript : public sf::BehaviourOf<MoveAiPointsScript> {
public:
  /// The waypoint being approached; its first value comes from the scene builder.
  sf::Ref<sf::Transform> target;
  /// Units per second.
  float speed = 1.f;

  void Update() override;
  void OnTriggerEnter(sf::Collider* other) override;

private:
  bool reportedNoTarget_ = false;  // the missing-target line is written once, not every frame
};
