#include "enemies/Damage.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void Damage::ExplosionDamage() {
  const sf::Vec3 centre = transform()->position();
  for (sf::Collider* c : sf::Physics::OverlapSphere(centre, ExplosionRadius)) {
    if (!c || c->isDestroyed()) continue;
    sf::GameObject* obj = c->gameObject();
    if (obj->CompareTag("RoboEnemy") || obj->CompareTag("FlyEnemy"))
      sf::SendMessage(obj, "ApplyDamage", OwnerlessPackage());
    if (auto* rb = obj->GetComponent<sf::Rigidbody>())
      rb->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier, sf::ForceMode::Force);
  }
}
