#pragma once
// What the two patrols share (EnemyPetrolling on foot, EnemyAICarPetrolling on vehicles): the
// choice of the next patrol point, in list order or at random with pauses, and the arrival test.
//
// List order: the points are visited 0, 1, ..., last, 0, ... with no pause. Random mode: at a
// reached point the enemy waits a random time in [DelayMin, DelayMax] (with no target), then
// picks any point at random in the frame the pause ends; the same point may come again.
// A point counts as reached within 1.0 units (inclusive).
//
// The attack behaviour beside the patrol switches it off while it holds the player and stops it
// (StopPetrolling) every frame in which it finds the player; switched on again, the patrol starts
// from no target: list order resumes at the saved index, random mode picks a new point.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class EnemyPatrol : public sf::Behaviour {
public:
  /// Distance within which a point counts as reached, units.
  static constexpr float kArrivalDistance = 1.0f;

  // --- tuning (set by the scene builder) ---
  /// The patrol points, in patrol order.
  std::vector<sf::Ref<sf::Transform>> patrollingPoints;
  /// True: random patrol with pauses; false: the points in list order.
  bool IsRandom = false;
  /// Bounds of the pause at a reached point (random mode), seconds.
  float DelayMax = 0.f;
  float DelayMin = 0.f;

  // --- run state, read by tests and the debug overlay ---
  /// Remaining pause, seconds; 0 when not pausing.
  float timerForDelay() const { return timerForDelay_; }
  /// Index of the next point in list order.
  int pointIndex() const { return pointIndex_; }
  /// The point being approached, or nullptr.
  sf::Transform* target() const { return target_.get(); }

  void Update() override;

  void SetTarget();
  /// The arrival test; arms the pause when the point is reached and no pause runs.
  bool CheckIfTargetAcheived();
  void PatrolRendomBehaviour();
  /// target = point `index`; with an empty list the target is unchanged.
  void PickTarget(int index);
  /// Drops the target (and, on foot, halts the agent).
  virtual void StopPetrolling();
  virtual void MoveTowardTarget() = 0;

protected:
  EnemyPatrol() = default;
  EnemyPatrol(const EnemyPatrol&) = default;

  /// The "Walk" parameter of the animator (foot only).
  virtual void SetWalk(bool /*walking*/) {}
  /// Subscribes StopPetrolling to the attack behaviour's stop notification of this object.
  template <class Attack>
  void SubscribeTo(Attack* attack);

  sf::Ref<sf::Transform> target_;

private:
  float timerForDelay_ = 0.f;
  int pointIndex_ = 0;
};

template <class Attack>
void EnemyPatrol::SubscribeTo(Attack* attack) {
  if (!attack) return;
  sf::Ref<EnemyPatrol> self(this);
  attack->StopPatrollingEvent.Add([self] {
    if (EnemyPatrol* p = self.get()) p->StopPetrolling();
  });
}
