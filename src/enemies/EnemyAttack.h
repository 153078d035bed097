#pragma once
// What the two attack behaviours share (FindTargetAndAttack on foot, FindTargetAndAttackCar on
// vehicles): the 60-unit search for the player, turning toward it, the stop notification for the
// patrol, and the shoot-or-drop decision at random intervals.
//
// Search, every frame: every collider on the "Player" layer within 60 units of the enemy; the
// first one of the query (not the nearest) becomes the target. An empty result keeps the target:
// only a decision drops it. Turning keeps the enemy upright: the look rotation's x component is
// zeroed (and the rotation renormalised).
//
// Decision (Attack): farther than DistanceToResetTarget or DistanceForShooting drops the target
// and stops firing; otherwise the enemy faces the target and fires until the next decision.
#include <cstdint>

#include "enemies/playerCatched.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/FrameContributor.h"

#include "enemies/weaponControllerAI.h"

class EnemyAttack : public sf::Behaviour, public sf::FrameContributor {
public:
  /// Radius of the search sphere, units.
  static constexpr float kSearchRadius = 60.f;

  /// Search mask; set at start to the layer "Player".
  uint32_t layer = 0;
  /// The player object being attacked, or none.
  sf::Ref<sf::Transform> target;
  /// Size of the design-time box (debug overlay only; no effect on play), units.
  sf::Vec3 viewRange{0.f};
  /// Range of the random interval between two decisions, seconds.
  float waitMin = 0.f;
  float waitMax = 0.f;
  /// Time left until the next decision, seconds.
  float waitCurrent = 0.f;
  /// Farther than this the target is dropped, units.
  float DistanceToResetTarget = 0.f;
  /// Within this (inclusive) the enemy shoots, units.
  float DistanceForShooting = 0.f;

  /// The weapon controller of the same object, taken at start.
  weaponControllerAI* weapAI() const { return weapAI_.get(); }
  /// Raised every frame in which the search finds the player.
  PlayerCaughtEvent StopPatrollingEvent;

  void SearchTarget();
  void Attack();
  /// waitCurrent = a random interval in [waitMin, waitMax].
  void ResetWait();
  /// Counts waitCurrent down by the frame time while it is above 0.
  void AttackDelay();

  /// The design-time box while EnemyDebugOverlay is shown.
  void ContributeToFrame(sf::RenderFrame& frame) const override;

protected:
  EnemyAttack() = default;
  EnemyAttack(const EnemyAttack&) = default;

  /// Takes the weapon controller and sets the search mask.
  void StartAttack();
  /// Steps 3 to 5 of the cycle: the decision when due, the patrol switch, the countdown.
  void DecideAndSwitchPatrol();
  void SetFiring(bool on);

  /// Animator parameters (foot only).
  virtual void SetAnimBool(const char* /*name*/, bool /*value*/) {}
  /// Switches the patrol beside this behaviour on or off.
  virtual void SetPatrolEnabled(bool on) = 0;

private:
  void FaceTarget();
  sf::Ref<weaponControllerAI> weapAI_;
};
