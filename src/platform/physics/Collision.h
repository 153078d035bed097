#pragma once
// What OnCollisionEnter receives: the other side of the contact, seen from the receiver.
#include <vector>

#include "platform/core/Math.h"

namespace sf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0.f};           ///< World position of the contact.
  Vec3 normal{0.f};          ///< Unit normal pointing from the other collider toward this one.
  float separation = 0.f;    ///< Negative when the two overlap, units.
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      ///< The other collider.
  GameObject* gameObject = nullptr;  ///< Its object.
  Transform* transform = nullptr;    ///< Its transform.
  Rigidbody* rigidbody = nullptr;    ///< The rigid body it belongs to, if any.
  Vec3 relativeVelocity{0.f};        ///< Velocity of the other side minus this side, units/s.
  std::vector<ContactPoint> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace sf
