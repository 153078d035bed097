/*
 * Moves a simple enemy each frame, either round a circle or along patrol points, and removes it
 * when damage uses up its hit points.
 */
#include "content/PlaceholderEnemy.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace sf;

void PlaceholderEnemy::Start() {
  if (flying) {
    const Vec3 d = transform()->position() - circleCenter;
    // Measured from +z towards +x, matching the sine and cosine in Update, so the flyer starts at
    // its current bearing.
    angle_ = std::atan2(d.x, d.z) * math::kRad2Deg;
  }
}

void PlaceholderEnemy::Update() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  if (flying) {
    // Speed over radius is radians per second: 3 over 14 gives about 12 degrees per second. The
    // floor of 1 prevents division by zero.
    angle_ += speed / std::max(circleRadius, 1.f) * math::kRad2Deg * dt;
    const float a = angle_ * math::kDeg2Rad;
    const Vec3 p = circleCenter + Vec3(std::sin(a) * circleRadius, std::sin(a * 2.f) * 1.5f, std::cos(a) * circleRadius);
    const Vec3 heading = p - t->position();
    t->setPosition(p);
    if (glm::dot(heading, heading) > 1e-8f) t->setRotation(math::LookRotation(heading));
    return;
  }
  if (patrolPoints.empty()) return;
  const Vec3 goal = patrolPoints[next_ % patrolPoints.size()];
  Vec3 flat = goal - t->position();
  flat.y = 0.f;
  if (glm::length(flat) <= 0.5f) {
    next_ = (next_ + 1) % patrolPoints.size();
    return;
  }
  t->setRotation(math::LookRotation(flat));
  t->setPosition(math::MoveTowards(t->position(), Vec3(goal.x, t->position().y, goal.z), speed * dt));
}

void PlaceholderEnemy::ApplyDamage(const DamagePackage& package) {
  // Further hits after death must not leave a second wreck.
  if (dead_) return;
  HP -= package.damage;
  if (HP > 0) return;
  dead_ = true;
  if (wreck) {
    GameObject* w = Instantiate(wreck.get(), transform()->position(), transform()->rotation());
    Destroy(w, 6.f);
  }
  Destroy(gameObject());
}
