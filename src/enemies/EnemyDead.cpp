/*
 * Turns a death into points when the killer object itself carries a PlayerManager.
 */
#include "enemies/EnemyDead.h"

#include "enemies/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/kits/PlayerManager.h"

void EnemyDead::OnDead(const sf::Ref<sf::GameObject>& killer) {
  sf::GameObject* k = killer.get();
  // A killer that is gone or was never named ends here, so the error below is logged only for
  // kills that would have scored.
  if (!k || !k->GetComponent<sf::PlayerManager>()) return;
  GameManager* keeper = GameManager::Find();
  if (!keeper) {
    sf::Debug::LogError("EnemyDead: the scene has no score keeper (GameManager); the kill of '" +
                        gameObject()->name() + "' is not scored. Add one to the scene.");
    return;
  }
  keeper->AddScore(ScoreAdd);
}
