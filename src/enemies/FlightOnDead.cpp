/*
 * Leaves the death message without effect unless a derived handler overrides OnDead.
 */
#include "enemies/FlightOnDead.h"

void FlightOnDead::OnDead(const sf::Ref<sf::GameObject>&) {}
