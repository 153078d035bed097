#pragma once
// Makes its object move by physics: gravity, forces, contacts. The colliders on the object and
// on its children (down to the next rigid body) form its shape. Each physics step writes the
// body's pose to the transform; moving the transform from code teleports the body.
//
// Tuning fields are read every step, so setting isKinematic, mass, drag, ... takes effect at the
// next step.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/FreshState.h"
#include "platform/physics/PhysicsTypes.h"

namespace sf {

class PhysicsModule;

class Rigidbody : public BehaviourOf<Rigidbody> {
public:
  float mass = 1.f;              ///< kg.
  float drag = 0.f;              ///< 1/s; slows linear motion.
  float angularDrag = 0.05f;     ///< 1/s; slows turning.
  bool useGravity = true;
  /// Moved only by its transform (or MovePosition); pushes dynamic bodies, is not pushed.
  bool isKinematic = false;
  bool freezeRotation = false;   ///< Contacts and torques never turn it.
  /// Swept collision, for fast small bodies (projectiles) that must not pass through walls.
  bool continuousCollision = false;
  /// Kinematic only: OnCollisionEnter also for static colliders and other kinematic bodies it
  /// meets (both sides hear it; neither is pushed). For kinematic rammers that must notice what
  /// they drive into; off by default, when a kinematic body only meets dynamic bodies.
  bool reportAllContacts = false;

  Vec3 velocity() const;         ///< units/s.
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  ///< rad/s about world axes.
  void setAngularVelocity(const Vec3& w);
  Vec3 position() const;         ///< Of the body, units.
  Quat rotation() const;

  /// Kinematic bodies travel there by the next step (pushing what is in the way); dynamic
  /// bodies are put there at once.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Force given in the body's own axes.
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  /// A blast of `explosionForce` at `explosionPosition` that fades linearly to nothing at
  /// `explosionRadius` (measured to the body's nearest surface); `upwardsModifier` units lower
  /// the push point so that the body is lifted.
  void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class PhysicsModule;
  BodyHandle Body() const;  // makes the body first if it is still waiting to be made

  struct State {
    PhysicsModule* module = nullptr;
    bool registered = false;
    bool dirty = true;
    BodyHandle body;
    std::vector<class Collider*> colliders;  // compound shapes, in join order
    Vec3 written{0.f};                       // pose written to (or read from) the transform
    Quat writtenRotation = math::Identity();
    // Tuning as last applied.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f;
    bool useGravity = true, isKinematic = false, freezeRotation = false, reportAllContacts = false;
    int layer = -1;
    bool hasPendingVelocity = false;
    Vec3 pendingVelocity{0.f}, pendingAngularVelocity{0.f};
  };
  FreshState<State> state_;
};

}  // namespace sf
