/*
 * Deals blast damage by passing the tagged objects around the carrier to the inherited Hurt, one
 * call for each collider found.
 */
#include "enemies/EnemyDamage.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void EnemyDamage::ExplosionDamage() {
  for (sf::Collider* c : sf::Physics::OverlapSphere(transform()->position(), ExplosionRadius)) {
    if (!c || c->isDestroyed()) continue;
    sf::GameObject* obj = c->gameObject();
    if (obj->CompareTag("Player") || obj->CompareTag("FlyCar"))
      Hurt(obj);
  }
}
