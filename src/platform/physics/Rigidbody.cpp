/*
 * Carries a script's calls on a rigid body over to the physics module that simulates it. Calls go
 * through Body(), which brings the module and the tuning fields up to date before handing out the
 * handle, so even a getter can change physics state. Without a valid body, velocities are kept in
 * state_ as pending values and poses come from the transform, while forces are not stored.
 * OnEnable registers with the world's module; OnDisable and OnDestroy unregister.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsModule.h"

namespace sf {

// Gives an empty handle until registered with a module. The const getters come through here too,
// while ApplyTuning takes a non-const Rigidbody, hence the cast.
BodyHandle Rigidbody::Body() const {
  if (!state_->registered || !state_->module) return {};
  state_->module->Refresh();
  // A script that just set isKinematic (or mass ...) expects the next call to see it.
  state_->module->ApplyTuning(const_cast<Rigidbody*>(this));
  // Read last, because a body still waiting to be made gets its handle during the calls above.
  return state_->body;
}

Vec3 Rigidbody::velocity() const {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) return state_->module->physics().LinearVelocity(h);
  return state_->pendingVelocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) {
    state_->module->physics().SetLinearVelocity(h, v);
  } else {
    // One flag covers both vectors: setting only the linear velocity leaves the pending angular
    // one at its earlier value, zero at first.
    state_->hasPendingVelocity = true;
    state_->pendingVelocity = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) return state_->module->physics().AngularVelocity(h);
  return state_->pendingAngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) {
    state_->module->physics().SetAngularVelocity(h, w);
  } else {
    state_->hasPendingVelocity = true;
    state_->pendingAngularVelocity = w;
  }
}

Vec3 Rigidbody::position() const {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) return state_->module->physics().Position(h);
  return transform()->position();
}

Quat Rigidbody::rotation() const {
  const BodyHandle h = Body();
  if (state_->module && state_->module->physics().IsValid(h)) return state_->module->physics().Rotation(h);
  return transform()->rotation();
}

// The transform is set for both kinds of body. A kinematic one stops there and leaves `written` at
// its old value; a dynamic one is also moved in the physics world, so both poses agree at once.
void Rigidbody::MovePosition(const Vec3& p) {
  transform()->setPosition(p);
  const BodyHandle h = Body();
  if (!state_->module || isKinematic) return;  // the next step carries a kinematic body there
  state_->module->physics().SetPosition(h, p);
  // Read back from the transform instead of storing p, so `written` holds exactly what position()
  // reports.
  state_->written = transform()->position();
}

void Rigidbody::MoveRotation(const Quat& q) {
  transform()->setRotation(q);
  const BodyHandle h = Body();
  if (!state_->module || isKinematic) return;
  state_->module->physics().SetRotation(h, q);
  state_->writtenRotation = transform()->rotation();
}

// With no module the force is lost, unlike a velocity, which waits in state_.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  const BodyHandle h = Body();
  if (state_->module) state_->module->physics().AddForce(h, force, mode);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
  // Turns the force into world axes first: with the body turned 90 degrees about Y, a local (0, 0,
  // 1) pushes along world (1, 0, 0).
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  const BodyHandle h = Body();
  if (state_->module) state_->module->physics().AddTorque(h, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  const BodyHandle h = Body();
  if (state_->module) state_->module->physics().AddForceAtPosition(h, force, position, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  const BodyHandle h = Body();
  if (state_->module)
    state_->module->physics().AddExplosionForce(h, explosionForce, explosionPosition, explosionRadius,
                                                upwardsModifier, mode);
}

bool Rigidbody::IsSleeping() const {
  const BodyHandle h = Body();
  return state_->module && state_->module->physics().IsSleeping(h);
}

void Rigidbody::WakeUp() {
  const BodyHandle h = Body();
  if (state_->module) state_->module->physics().WakeUp(h);
}

void Rigidbody::OnEnable() {
  if (PhysicsModule* m = PhysicsModule::Of(gameObject()->world())) m->Register(this);
}

void Rigidbody::OnDisable() {
  if (state_->module) state_->module->Unregister(this);
}

// If OnDisable ran earlier and module is still set, this is a second Unregister for the same
// object.
void Rigidbody::OnDestroy() {
  if (state_->module) state_->module->Unregister(this);
}

}  // namespace sf
