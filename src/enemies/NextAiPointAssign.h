#pragma once
// A waypoint of a chain followed by MoveAiPointsScript: it names the waypoint that comes after it.
// The waypoint object carries a trigger collider and the tag "AIPOINT"; a mover that enters the
// trigger heads for `nextPoint` from then on. A waypoint whose next point is itself holds the
// mover there.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class NextAiPointAssign : public sf::BehaviourOf<NextAiPointAssign> {
public:
  /// The waypoint that follows this one (set by the scene builder); none ends the chain.
  sf::Ref<sf::Transform> nextPoint;

  sf::Transform* NextPoint() const { return nextPoint.get(); }
  void SetNextPoint(sf::Transform* point) { nextPoint = point; }
};
