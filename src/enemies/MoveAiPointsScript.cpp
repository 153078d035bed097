/*
 * Carries an object from waypoint to waypoint: Update steers toward target, and the trigger
 * callback replaces target with the next link. The two meet only in that field, so at a waypoint
 * with an empty nextPoint the object stops and Update logs it once.
 */
#include "enemies/MoveAiPointsScript.h"

#include "enemies/NextAiPointAssign.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

void MoveAiPointsScript::Update() {
  sf::Transform* goal = target.get();
  if (!goal) {
    if (!reportedNoTarget_) {
      sf::Debug::LogError("MoveAiPointsScript on '" + gameObject()->path() +
                          "' has no target waypoint; give it the first point of its chain.");
      reportedNoTarget_ = true;
    }
    return;
  }
  // Re-arms the report, so that losing a later target is logged again.
  reportedNoTarget_ = false;
  sf::Transform* t = transform();
  t->LookAt(*goal);
  // At speed 5 and 0.02 s a frame the step is at most 0.1 units.
  t->setPosition(sf::math::MoveTowards(t->position(), goal->position(), speed * sf::Time::deltaTime()));
}

void MoveAiPointsScript::OnTriggerEnter(sf::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("AIPOINT")) return;
  auto* point = other->gameObject()->GetComponent<NextAiPointAssign>();
  if (!point) {
    sf::Debug::LogError("Waypoint '" + other->gameObject()->path() +
                        "' is tagged AIPOINT but has no NextAiPointAssign; add one naming the next point.");
    return;
  }
  // The waypoint entered hands over its successor whether or not it was the current target.
  target = point->nextPoint;
}
