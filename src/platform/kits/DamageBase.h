#pragma once
// The damage base of a shot: what a projectile carries to whatever it hits. Launchers set
// `owner` and `targetTags` on every damage base of a projectile they fire.
//
// On its own it is a plain bullet: on the first collision with anything but its owner (and its
// owner's parts) or an object of its own tag (other than "Untagged"), it spawns `effectTemplate` where it is (removed
// after `effectLifetime`), sends "ApplyDamage" with {damage, owner} to the object hit when that
// object's tag is one of `targetTags` (every tag when the list is empty), and removes its own
// object. Game carriers derive from it and replace OnCollisionEnter with their own rules, using
// SpawnEffect() and Package().
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/kits/DamagePackage.h"

namespace sf {

class GameObject;

class DamageBase : public BehaviourOf<DamageBase> {
public:
  Ref<GameObject> effectTemplate;   ///< spawned where the shot ends (explosion, sparks); optional
  float effectLifetime = 3.f;       ///< seconds the spawned effect lives
  Ref<GameObject> owner;            ///< who fired it (set by the launcher); never hit by it
  int damage = 20;                  ///< hit points taken off what it damages
  std::vector<std::string> targetTags{"Enemy"};  ///< tags it damages; empty: any object

  /// Spawns the effect at this object's position and rotation, to be removed after
  /// effectLifetime. Returns it, or nullptr when there is no effect template.
  GameObject* SpawnEffect();
  /// {damage, owner}.
  DamagePackage Package() const { return DamagePackage{damage, owner}; }
  /// True when `obj`'s tag is one of targetTags (or targetTags is empty).
  bool IsTarget(const GameObject* obj) const;
  /// True when `obj` is the owner or part of it (a child of the owner).
  bool IsOwnerPart(const GameObject* obj) const;

  void OnCollisionEnter(const Collision& collision) override;

private:
  bool spent_ = false;  // has hit something: a second contact in the same step does nothing
};

}  // namespace sf
