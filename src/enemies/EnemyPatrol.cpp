/*
 * Runs one patrol step per frame: Update first settles the point, then lets the derived class move
 * to it. The state between frames is target_, timerForDelay_ and pointIndex_; a null target_ means
 * pausing, stopped or without points.
 */
#include "enemies/EnemyPatrol.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

void EnemyPatrol::Update() {
  SetTarget();
  MoveTowardTarget();
}

void EnemyPatrol::SetTarget() {
  if (IsRandom) {
    PatrolRendomBehaviour();
    return;
  }
  if (target_ && !CheckIfTargetAcheived()) return;
  PickTarget(pointIndex_);
  // The index moves on as soon as a point is picked, so it names the one after the current target:
  // 0, 1, 2, 0 with three points. The cast to int makes the bound -1 for an empty list instead of
  // wrapping to a huge value.
  if (pointIndex_ < static_cast<int>(patrollingPoints.size()) - 1) pointIndex_ += 1;
  else pointIndex_ = 0;
}

bool EnemyPatrol::CheckIfTargetAcheived() {
  const sf::Transform* goal = target_.get();
  if (!goal) return false;
  const bool reached = glm::distance(transform()->position(), goal->position()) <= kArrivalDistance;
  if (reached && timerForDelay_ <= 0.f) timerForDelay_ = sf::Random::Range(DelayMin, DelayMax);
  return reached;
}

void EnemyPatrol::PatrolRendomBehaviour() {
  if (target_ && !CheckIfTargetAcheived()) return;
  if (timerForDelay_ > 0.f) {
    timerForDelay_ -= sf::Time::deltaTime();
    if (timerForDelay_ > 0.f) {
      // With no target, the next frame skips the arrival test and goes straight on with the
      // countdown.
      target_ = nullptr;
      SetWalk(false);
      return;
    }
  } else {
    timerForDelay_ = 0.f;
  }
  PickTarget(sf::Random::Range(0, static_cast<int>(patrollingPoints.size())));
}

void EnemyPatrol::PickTarget(int index) {
  if (patrollingPoints.empty()) return;
  if (index < 0 || index >= static_cast<int>(patrollingPoints.size())) return;
  target_ = patrollingPoints[static_cast<size_t>(index)];
}

void EnemyPatrol::StopPetrolling() { target_ = nullptr; }
