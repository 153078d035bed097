#pragma once
// The death handler of an enemy: a kill made by the player's side (the killer carries the
// player mark, sf::PlayerManager) adds `ScoreAdd` points and one kill to the scene's score keeper
// (GameManager). Kills by anything else, and shots that name no owner, add nothing.
#include "enemies/FlightOnDead.h"

class EnemyDead : public sf::BehaviourOf<EnemyDead, FlightOnDead> {
public:
  /// Points this enemy is worth.
  int ScoreAdd = 250;

  void OnDead(const sf::Ref<sf::GameObject>& killer) override;
};
