/*
 * Adds the player's side to the shared shot carrier. The blast deals its damage through Hurt, so
 * enemies caught in it reach the HUD the same way as those hurt by a direct hit.
 */
#include "enemies/Damage.h"

#include "level/CombatHud.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void Damage::ExplosionDamage() {
  const sf::Vec3 centre = transform()->position();
  for (sf::Collider* c : sf::Physics::OverlapSphere(centre, ExplosionRadius)) {
    // The list is made before any damage is dealt, so an earlier hit may already have destroyed a
    // collider that comes later.
    if (!c || c->isDestroyed()) continue;
    sf::GameObject* obj = c->gameObject();
    if (obj->CompareTag("RoboEnemy") || obj->CompareTag("FlyEnemy"))
      Hurt(obj);
    if (auto* rb = obj->GetComponent<sf::Rigidbody>())
      rb->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier, sf::ForceMode::Force);
  }
}

int Damage::Hurt(sf::GameObject* obj) {
  const int taken = ShotCarrier::Hurt(obj);
  // The player sees a hit marker for every enemy a shot of theirs reaches.
  if (taken > 0 && (obj->CompareTag("RoboEnemy") || obj->CompareTag("FlyEnemy"))) CombatHud::ReportEnemyHit(obj);
  return taken;
}
