/*
 * Ends a shot at its first collision outside its own side. OnCollisionEnter filters out the
 * owner's parts and same-tag objects, marks the shot spent, then spawns the effect, sends the
 * damage and destroys the object. A hit on something outside targetTags still uses up the shot,
 * just without damage.
 */
#include "platform/kits/DamageBase.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

namespace sf {

GameObject* DamageBase::SpawnEffect() {
  const GameObject* tmpl = effectTemplate.get();
  if (!tmpl) return nullptr;
  GameObject* fx = Instantiate(tmpl, transform()->position(), transform()->rotation());
  if (fx) Destroy(fx, effectLifetime);
  return fx;
}

bool DamageBase::IsTarget(const GameObject* obj) const {
  if (!obj) return false;
  return targetTags.empty() || std::find(targetTags.begin(), targetTags.end(), obj->tag()) != targetTags.end();
}

bool DamageBase::IsOwnerPart(const GameObject* obj) const {
  const GameObject* o = owner.get();
  return o && obj && obj->transform()->IsChildOf(o->transform());
}

void DamageBase::OnCollisionEnter(const Collision& collision) {
  GameObject* hit = collision.gameObject;
  if (!hit || spent_) return;
  // Own side: fly on. An untagged shot has no side, so it stops at untagged walls.
  if (IsOwnerPart(hit) || (hit->tag() == tag() && tag() != "Untagged")) return;
  // Set before anything else happens, so another contact can't spawn a second effect or deal
  // damage twice.
  spent_ = true;
  SpawnEffect();
  if (IsTarget(hit)) SendMessage(hit, "ApplyDamage", Package());
  Destroy(gameObject());
}

}  // namespace sf
