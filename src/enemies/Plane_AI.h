#pragma once
// Marks a flying enemy's body. It carries no logic; the flying enemy is steered by its patrol and
// attack behaviours.
#include "platform/core/Behaviour.h"

class Plane_AI : public sf::BehaviourOf<Plane_AI> {};
