#pragma once
// Walks its object over the scene's navmesh: give it a destination and it plans a path, steers
// around the others and stays on the mesh, writing its position (and facing) to the transform.
// Moving the transform from code puts the agent there (dropping its path).
//
// Tuning fields are read every step.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/nav/NavCrowd.h"
#include "platform/physics/FreshState.h"

namespace sf {

class NavigationModule;

class NavMeshAgent : public BehaviourOf<NavMeshAgent> {
public:
  float speed = 3.5f;             ///< Top speed, units/s.
  float acceleration = 8.f;       ///< units/s², also for braking.
  float angularSpeed = 120.f;     ///< Fastest turn, degrees/s.
  float stoppingDistance = 0.f;   ///< Stops when this close to the destination (along the path).
  float radius = 0.5f;            ///< Units, for keeping apart from other agents.
  float height = 2.f;             ///< Units.
  float baseOffset = 0.f;         ///< Height of the object's origin above the mesh, units.
  bool updatePosition = true;     ///< Write the agent's position to the transform.
  bool updateRotation = true;     ///< Turn the transform toward where the agent walks.

  /// Walks to the mesh point nearest `target`. False when no mesh point is near it (the order is
  /// kept for when the agent reaches a mesh, if it is not on one yet). Resumes a stopped agent.
  bool SetDestination(const Vec3& target);
  Vec3 destination() const;
  /// A stopped agent brakes and holds still, keeping its path.
  bool isStopped() const;
  void setIsStopped(bool stopped);
  /// Forgets the destination and the path.
  void ResetPath();
  bool hasPath() const;
  bool pathPending() const;
  /// Along the path, units.
  float remainingDistance() const;
  Vec3 velocity() const;
  bool isOnNavMesh() const;
  /// Puts the agent at `position` (onto the mesh if one is near). False when no mesh is near.
  bool Warp(const Vec3& position);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class NavigationModule;
  NavAgentParams Params() const;
  void BeforeStep();
  void AfterStep();

  struct State {
    NavigationModule* module = nullptr;
    NavAgentHandle handle;
    Vec3 written{0.f};
    Quat writtenRotation = math::Identity();
  };
  FreshState<State> state_;
};

}  // namespace sf
