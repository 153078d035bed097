/*
 * Ignores colliders without an object or the FlyCar tag, and does nothing when no manager is set.
 */
#include "level/TriggerToChangeCar.h"

#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void TriggerToChangeCar::OnTriggerEnter(sf::Collider* other) {
  if (!other || !other->gameObject() || !other->gameObject()->CompareTag("FlyCar")) return;
  if (mGM) mGM->FlyCarToCar();
}
