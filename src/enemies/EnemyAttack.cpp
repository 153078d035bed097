/*
 * Finds the player with a sphere query, then decides at intervals whether to shoot or let go. A
 * derived Update calls SearchTarget and then DecideAndSwitchPatrol; both work on the shared
 * target, and waitCurrent spaces the decisions. Firing is only a flag on the weapon controller,
 * while the patrol and the animator are reached through virtuals that derived classes fill in.
 */
#include "enemies/EnemyAttack.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "enemies/EnemyDebugOverlay.h"
#include "enemies/weaponControllerAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void EnemyAttack::StartAttack() {
  weapAI_ = gameObject()->GetComponent<weaponControllerAI>();
  layer = sf::LayerMask::GetMask({"Player"});
}

void EnemyAttack::SearchTarget() {
  const std::vector<sf::Collider*> hits = sf::Physics::OverlapSphere(transform()->position(), kSearchRadius, layer);
  if (hits.empty()) return;
  target = hits.front()->transform();
  FaceTarget();
  if (StopPatrollingEvent.HasSubscribers()) StopPatrollingEvent.Invoke();
}

void EnemyAttack::FaceTarget() {
  sf::Transform* t = transform();
  t->LookAt(*target);
  sf::Quat q = t->rotation();
  q.x = 0.f;
  // Zeroing x of a pure half-turn about x leaves nothing to normalise: keep the look rotation.
  if (glm::dot(q, q) > 1e-12f) t->setRotation(q);
}

void EnemyAttack::Attack() {
  sf::Transform* goal = target.get();
  if (!goal) return;
  const float d = glm::distance(transform()->position(), goal->position());
  // The smaller of the two distances decides: with 50 and 30, a target at 40 units is dropped. The
  // search reaches 60 units, so the next frame can pick it up again.
  if (d > DistanceToResetTarget || d > DistanceForShooting) {
    target = nullptr;
    SetFiring(false);
    return;
  }
  FaceTarget();
  SetAnimBool("Shoot", true);
  SetAnimBool("Walk", false);
  SetFiring(true);
}

void EnemyAttack::ResetWait() { waitCurrent = sf::Random::Range(waitMin, waitMax); }

void EnemyAttack::AttackDelay() {
  if (waitCurrent > 0.f) waitCurrent -= sf::Time::deltaTime();
}

void EnemyAttack::DecideAndSwitchPatrol() {
  // waitCurrent starts at 0, so the first target found is decided on at once; later ones wait for
  // whatever is left of the last interval.
  if (waitCurrent <= 0.f && target) {
    Attack();
    ResetWait();
  }
  // Tested afresh because Attack may just have dropped the target; the patrol is then switched on
  // in this same frame.
  if (!target) {
    SetAnimBool("Shoot", false);
    SetPatrolEnabled(true);
    SetFiring(false);
  } else {
    SetPatrolEnabled(false);
  }
  AttackDelay();
}

void EnemyAttack::SetFiring(bool on) {
  if (weaponControllerAI* w = weapAI_.get()) w->StartFire = on;
}

void EnemyAttack::ContributeToFrame(sf::RenderFrame& frame) const {
  if (!EnemyDebugOverlay::Visible) return;
  sf::MeshInstance box;
  box.primitive = sf::Primitive::Box;
  // Half the depth along world z puts one face of the box at the enemy: a viewRange.z of 10 spans
  // 0 to 10.
  const sf::Vec3 centre = transform()->position() + sf::Vec3(0.f, 0.f, viewRange.z * 0.5f);
  box.world = glm::scale(glm::translate(sf::Mat4(1.f), centre), viewRange);
  box.colour = sf::Vec4(1.f, 0.f, 0.f, 0.35f);
  box.castsShadow = false;
  frame.meshes.push_back(box);
}
