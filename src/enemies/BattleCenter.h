#pragma once
// Marks the centre of a battle area in the level content. No logic: other content reads it.
#include "platform/core/Behaviour.h"

class BattleCenter : public sf::BehaviourOf<BattleCenter> {
public:
  /// Whether the area has a fixed floor.
  bool FixedFloor = true;
};
