#pragma once
// The scene's score keeper: the points and the number of enemies the player has destroyed in
// this level run. EnemyDead adds to it when the player's side makes a kill.
#include "platform/core/Behaviour.h"

class GameManager : public sf::BehaviourOf<GameManager> {
public:
  /// Points earned by kills in this run.
  int Score = 0;
  /// Enemies the player has destroyed in this run.
  int Killed = 0;

  /// One kill worth `score` points.
  void AddScore(int score);

  /// The active score keeper of the current world, or nullptr.
  static GameManager* Find();
};
