/*
 * Passes walking requests to the physics module and turns the outcome into flags and a velocity.
 * Move and SimpleMove both end in Finish, which reads back the motion really made; the grounded
 * state is asked of physics each time.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsModule.h"

namespace sf {

uint32_t CharacterController::Move(const Vec3& motion) {
  PhysicsModule* m = PhysicsModule::Of(gameObject()->world());
  // A disabled controller stays put and keeps its previous velocity_.
  if (!m || !isActiveAndEnabled()) return CollisionFlags::None;
  return Finish(m->MoveCharacter(this, motion, false, 0.f));
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  PhysicsModule* m = PhysicsModule::Of(gameObject()->world());
  if (!m || !isActiveAndEnabled()) return false;
  Finish(m->MoveCharacter(this, speed, true, Time::deltaTime()));
  return isGrounded();
}

// Uses the module without a null test, so callers must have found it first.
uint32_t CharacterController::Finish(uint32_t flags) {
  PhysicsModule* m = PhysicsModule::Of(gameObject()->world());
  const Vec3 moved = m->physics().CharacterLastMove(m->BodyOf(this));
  // Moving 0.1 units in 0.02 s gives 5 units/s; a zero frame time gives zero instead of dividing.
  velocity_ = Time::deltaTime() > 0.f ? moved / Time::deltaTime() : Vec3(0.f);
  return flags;
}

bool CharacterController::isGrounded() const {
  return (collisionFlags() & CollisionFlags::Below) != 0;
}

uint32_t CharacterController::collisionFlags() const {
  PhysicsModule* m = gameObject() ? PhysicsModule::Of(gameObject()->world()) : nullptr;
  return m ? m->physics().CharacterFlags(m->BodyOf(this)) : CollisionFlags::None;
}

ShapeDesc CharacterController::Shape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  return ShapeDesc::Capsule(radius * std::max(s.x, s.z), height * s.y, center * scale);
}

std::array<float, 8> CharacterController::ShapeParams() const {
  return {radius, height, center.x, center.y, center.z, slopeLimit, stepOffset, skinWidth};
}

}  // namespace sf
