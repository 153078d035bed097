#pragma once
// Marks the player's plane object so that other behaviours can tell it apart; it does nothing
// itself.
#include "platform/core/Behaviour.h"

class Plane_Player : public sf::BehaviourOf<Plane_Player> {};
