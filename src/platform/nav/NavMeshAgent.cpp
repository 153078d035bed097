/*
 * Ties a scene object to an agent in its world's NavCrowd. Enabling adds the crowd agent and
 * registers with the NavigationModule, which on a fixed step calls BeforeStep, updates the crowd
 * once and calls AfterStep, so transform changes go in first and the crowd's result comes out
 * last. baseOffset is subtracted from transform positions going in and added to crowd positions
 * coming out. Without a module, orders do nothing and queries return neutral values.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/nav/NavigationModule.h"

namespace sf {

NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  return p;
}

void NavMeshAgent::OnEnable() {
  NavigationModule* m = NavigationModule::Of(gameObject()->world());
  if (!m) return;
  state_->module = m;
  const Vec3 pos = transform()->position();
  state_->handle = m->crowd().AddAgent(pos - Vec3(0.f, baseOffset, 0.f), Params());
  m->crowd().SetRotation(state_->handle, transform()->rotation());
  // BeforeStep compares the transform with this position to notice moves made by other code.
  state_->written = pos;
  state_->writtenRotation = transform()->rotation();
  m->Register(this);
}

void NavMeshAgent::OnDisable() {
  // The module is null when enabling found none or when the module's destructor cleared it; then
  // there is no crowd to leave.
  if (!state_->module) return;
  state_->module->Unregister(this);
  state_->module->crowd().RemoveAgent(state_->handle);
  state_->handle = {};
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!state_->module) return false;
  // Unloading a scene empties the mesh and only marks it for building, so the first order
  // afterwards has to trigger the build before it can look for a mesh point.
  state_->module->EnsureBuilt();
  return state_->module->crowd().SetDestination(state_->handle, target);
}

Vec3 NavMeshAgent::destination() const {
  if (!state_->module) return transform()->position();
  return state_->module->crowd().Destination(state_->handle) + Vec3(0.f, baseOffset, 0.f);
}

bool NavMeshAgent::isStopped() const {
  return state_->module && state_->module->crowd().IsStopped(state_->handle);
}

void NavMeshAgent::setIsStopped(bool stopped) {
  if (state_->module) state_->module->crowd().SetStopped(state_->handle, stopped);
}

void NavMeshAgent::ResetPath() {
  if (state_->module) state_->module->crowd().ResetPath(state_->handle);
}

bool NavMeshAgent::hasPath() const {
  return state_->module && state_->module->crowd().HasPath(state_->handle);
}

bool NavMeshAgent::pathPending() const {
  return state_->module && state_->module->crowd().PathPending(state_->handle);
}

float NavMeshAgent::remainingDistance() const {
  return state_->module ? state_->module->crowd().RemainingDistance(state_->handle) : 0.f;
}

Vec3 NavMeshAgent::velocity() const {
  return state_->module ? state_->module->crowd().Velocity(state_->handle) : Vec3(0.f);
}

bool NavMeshAgent::isOnNavMesh() const {
  return state_->module && state_->module->crowd().IsOnNavMesh(state_->handle);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!state_->module) return false;
  state_->module->EnsureBuilt();
  NavCrowd& crowd = state_->module->crowd();
  crowd.Warp(state_->handle, position - Vec3(0.f, baseOffset, 0.f));
  transform()->setPosition(crowd.Position(state_->handle) + Vec3(0.f, baseOffset, 0.f));
  // Records the crowd's placement as our own; otherwise the next BeforeStep would take it for a
  // move by code and warp again.
  state_->written = transform()->position();
  return crowd.IsOnNavMesh(state_->handle);
}

// Needs a non-null module, which holds for registered agents because OnEnable sets it before
// registering.
void NavMeshAgent::BeforeStep() {
  NavCrowd& crowd = state_->module->crowd();
  const NavAgentParams want = Params();
  const NavAgentParams& have = crowd.Params(state_->handle);
  if (want.radius != have.radius || want.height != have.height || want.speed != have.speed ||
      want.acceleration != have.acceleration || want.angularSpeed != have.angularSpeed ||
      want.stoppingDistance != have.stoppingDistance)
    crowd.SetParams(state_->handle, want);
  if (updatePosition) {
    const Vec3 pos = transform()->position();
    // With written at (2, 0, 3) and the transform now at (5, 0, 3), the distance 3 exceeds the
    // tolerance and the agent is warped. Rounding-sized differences are ignored, since a warp
    // drops the path.
    if (glm::length(pos - state_->written) > 1e-4f) {
      crowd.Warp(state_->handle, pos - Vec3(0.f, baseOffset, 0.f));  // placed by code
      state_->written = pos;
    }
  }
  crowd.SetRotation(state_->handle, transform()->rotation());
}

void NavMeshAgent::AfterStep() {
  NavCrowd& crowd = state_->module->crowd();
  // Off the mesh the transform is left where it is.
  if (updatePosition && crowd.IsOnNavMesh(state_->handle)) {
    transform()->setPosition(crowd.Position(state_->handle) + Vec3(0.f, baseOffset, 0.f));
    state_->written = transform()->position();
  }
  const Vec3 v = crowd.Velocity(state_->handle);
  // Only horizontal speed counts: a velocity of (0.03, 2, 0.03) gives about 0.042, so the object
  // keeps its facing.
  if (updateRotation && std::hypot(v.x, v.z) > 0.05f) transform()->setRotation(crowd.Rotation(state_->handle));
}

}  // namespace sf

