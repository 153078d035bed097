#include "app/bot/SkyView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace sf::app {
namespace {

constexpr float kSkyTop = 250.f;     // world y the roofs are looked at from
constexpr float kLowest = 12.f;      // world y a vantage point keeps above the streets (and the pads)
constexpr float kHighest = 150.f;    // world y above which a vantage point is too far to shoot from
constexpr float kHeadroom = 5.f;     // units of open sky a vantage point keeps above any roof
constexpr float kCarHalfWidth = 3.f; // units, half the flying car's wingspan and some
constexpr float kCruiseSpeed = 45.f; // units/s, to weigh the way to a vantage point
constexpr float kShotSpeed = 150.f;  // units/s, to weigh the distance shot across

// Things a line of sight looks through: another enemy (a shot at it is no loss) and shots in
// flight.
bool SeenThrough(const GameObject* o) {
  for (const Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    if (g->CompareTag("RoboEnemy") || g->CompareTag("FlyEnemy") || g->CompareTag("Particle") ||
        g->CompareTag("EnemyShot") || g->CompareTag("PlayerShot"))
      return true;
  }
  return false;
}

Vec3 Side(const Vec3& along) {
  const Vec3 flat = math::Normalized(Vec3(along.x, 0.f, along.z));
  return flat == Vec3(0.f) ? Vec3(1.f, 0.f, 0.f) : Vec3(flat.z, 0.f, -flat.x);
}

}  // namespace

SkyView::SkyView(int ownLayer) : mask_(Physics::kDefaultRaycastLayers & ~LayerMask::Bit(ownLayer)) {}

bool SkyView::Open(const Vec3& from, const Vec3& to, const GameObject* target) const {
  RaycastHit hit;
  if (!Physics::Linecast(from, to, hit, mask_, QueryTriggerInteraction::Ignore)) return true;
  const GameObject* h = hit.collider ? hit.collider->gameObject() : nullptr;
  if (!h) return false;
  if (target && h->transform()->IsChildOf(target->transform())) return true;
  return SeenThrough(h);
}

bool SkyView::Passable(const Vec3& from, const Vec3& to, float halfWidth) const {
  const Vec3 side = Side(to - from) * halfWidth, up(0.f, halfWidth * 0.5f, 0.f);
  for (const Vec3& o : {Vec3(0.f), side, -side, up, -up})
    if (!Open(from + o, to + o)) return false;
  return true;
}

float SkyView::Roof(float x, float z) const {
  RaycastHit hit;
  if (!Physics::Raycast(Vec3(x, kSkyTop, z), Vec3(0.f, -1.f, 0.f), hit, kSkyTop + 10.f, mask_, QueryTriggerInteraction::Ignore))
    return 0.f;
  return hit.point.y;
}

float SkyView::Ceiling(const Vec3& from, const Vec3& to, float halfWidth, float step) const {
  const Vec3 track(to.x - from.x, 0.f, to.z - from.z);
  const float length = glm::length(track);
  const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
  const Vec3 side = Side(track) * halfWidth;
  float top = 0.f;
  for (int i = 0; i <= n; ++i) {
    const Vec3 p = from + track * (static_cast<float>(i) / static_cast<float>(n));
    for (const Vec3& o : {Vec3(0.f), side, -side}) top = std::max(top, Roof(p.x + o.x, p.z + o.z));
  }
  return top;
}

bool SkyView::Vantage(const Vec3& from, const Vec3& aim, const GameObject* target, float maxPitch, float areaHalfSize,
                      Vec3& out, const Vec3& avoid, float avoidRadius) const {
  // Nearer first: the shots fly a shorter way and a moving enemy has less time to step aside; a
  // little out of an enemy's reach is best of all.
  static constexpr float kDistances[] = {65.f, 50.f, 80.f, 95.f, 38.f, 115.f};
  static constexpr float kElevations[] = {40.f, 28.f, 52.f, 16.f, 4.f, -10.f};
  constexpr int kDirections = 24;
  bool found = false;
  float best = 1e9f;
  for (float distance : kDistances)
    for (float elevation : kElevations) {
      if (elevation > maxPitch - 4.f) continue;
      const float rise = distance * std::sin(elevation * math::kDeg2Rad);
      const float ground = distance * std::cos(elevation * math::kDeg2Rad);
      for (int k = 0; k < kDirections; ++k) {
        const float a = (360.f / kDirections) * static_cast<float>(k) * math::kDeg2Rad;
        const Vec3 v = aim + Vec3(std::sin(a) * ground, rise, std::cos(a) * ground);
        if (v.y < kLowest || v.y > kHighest || std::abs(v.x) > areaHalfSize || std::abs(v.z) > areaHalfSize ||
            glm::distance(v, avoid) < avoidRadius)
          continue;
        // The way there and the distance shot across, in seconds, and a second more when the
        // straight way there is shut (up over the roofs and down again).
        float cost = glm::distance(from, v) / kCruiseSpeed + distance / kShotSpeed;
        if (cost >= best) continue;
        if (!Open(v, aim, target)) continue;
        const Vec3 side = Side(aim - v) * 1.5f;
        if (!Open(v + side, aim, target) || !Open(v - side, aim, target)) continue;
        bool sky = true;
        for (const Vec3& o : {Vec3(0.f), Vec3(kCarHalfWidth, 0.f, 0.f), Vec3(-kCarHalfWidth, 0.f, 0.f),
                              Vec3(0.f, 0.f, kCarHalfWidth), Vec3(0.f, 0.f, -kCarHalfWidth)})
          sky = sky && Roof(v.x + o.x, v.z + o.z) < v.y - kHeadroom;
        if (!sky) continue;
        if (!Passable(from, v, kCarHalfWidth)) cost += 1.f + std::max(0.f, Ceiling(from, v, kCarHalfWidth) - from.y) / 30.f;
        if (cost < best) {
          best = cost;
          out = v;
          found = true;
        }
      }
    }
  return found;
}

}  // namespace sf::app
