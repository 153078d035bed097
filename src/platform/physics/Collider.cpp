/*
 * Passes a collider's enable, disable and destroy events on to the physics module, and works out
 * from the state that module fills in which rigid body the collider belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

Collider::~Collider() {
  if (state_->module) state_->module->Freed(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (state_->registered) return state_->attached.get();
  // Until it is registered there is no stored body to return, so this climbs from the collider's
  // own transform and the nearest Rigidbody wins.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

bool Collider::isStaticGeometry() const {
  return navigationStatic && !isTrigger && !IsCharacter() && !state_->moved && !attachedRigidbody();
}

void Collider::OnEnable() {
  if (PhysicsModule* m = PhysicsModule::Of(gameObject()->world())) m->Register(this);
}

void Collider::OnDisable() {
  if (state_->module) state_->module->Unregister(this);
}

void Collider::OnDestroy() {
  if (state_->module) state_->module->Forget(this);
}

}  // namespace sf
