/*
 * Adds up points and kills together, and finds the keeper through the current world, if there is
 * one.
 */
#include "enemies/GameManager.h"

#include "platform/core/World.h"

void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

GameManager* GameManager::Find() {
  sf::World* w = sf::World::Current();
  return w ? w->FindObjectOfType<GameManager>() : nullptr;
}
