#pragma once
// A fired shot in flight: bullets, shells, rockets. It flies from where the launcher put it
// along its forward, hits the first thing in its way and is removed after `lifetime` seconds
// if it hits nothing.
//
// Two ways to fly:
//   - With a non-kinematic Rigidbody on its object, it is launched once at `speed` and the
//     physics moves it (gravity, drag, contacts); the hit is the physics contact.
//   - Otherwise it moves its transform `speed` units per second and, every frame, casts a line
//     over the stretch it covered; what the line meets is the hit. Fast shots cannot pass through
//     thin walls this way.
// Either way, the hit reaches every behaviour of the projectile's object as OnCollisionEnter, so
// its damage base (DamageBase or a game carrier derived from it) decides what the hit does. A
// projectile without a damage base is simply removed by its first hit.
//
// It never hits its owner: collisions with every collider of the owner's rig are ignored, and
// the line never stops on them.
#include <cstdint>
#include <unordered_set>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;
class Transform;

class Projectile : public BehaviourOf<Projectile> {
public:
  float speed = 80.f;         ///< units/s along its forward at launch
  float lifetime = 5.f;       ///< seconds before it is removed without a hit
  uint32_t hitMask = ~(1u << 2);  ///< layers it can hit: all but "Ignore Raycast"; triggers never stop it
  Ref<GameObject> owner;      ///< who fired it (set by the launcher); never hit
  Ref<Transform> target;      ///< a homing shot turns toward this; none: flies straight
  float homingTurnRate = 0.f; ///< degrees/s a homing shot turns at most; 0: no homing

  /// True once it has hit something (it is being removed, or its damage base let it fly on).
  bool hasHit() const { return hits_ > 0; }
  /// Units flown so far (transform flight only).
  float distanceFlown() const { return flown_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  /// A contact from the physics (a collider on the shot touching a body): remembered, so the
  /// line of the same frame does not hand the shot a second hit.
  void OnCollisionEnter(const Collision& collision) override;

private:
  bool FliesByPhysics() const;
  void IgnoreOwnerCollisions();
  void Home(float dt);
  void FlyStraight(float dt);
  /// Hands a line hit to every behaviour of this object as OnCollisionEnter.
  void DeliverHit(const struct RaycastHit& hit, const Vec3& velocity);
  bool IsOwnPart(const GameObject* obj) const;
  bool IsOwnerPart(const GameObject* obj) const;

  int hits_ = 0;
  float flown_ = 0.f;
  bool launched_ = false;
  int64_t contactFrame_ = -1;  // frame of the last physics contact
  std::unordered_set<uint64_t> passed_;  // colliders already handed over (and flown through)
};

}  // namespace sf
