#pragma once
// Scene queries and settings of the current world's physics, for game code.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"

namespace sf {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point{0.f};         ///< World point where the ray met the collider.
  Vec3 normal{0.f};        ///< Surface normal there, facing the ray's start.
  float distance = 0.f;    ///< From the ray's start, units.
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< The collider's rigid body, if any.
  Transform* transform = nullptr;  ///< The collider's transform.
};

class Physics {
public:
  /// Every layer except "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

  /// Every collider of which any part lies within `radius` of `position`, on a layer in
  /// `layerMask`, in a stable order (by body, then by collider). A rigid body with two colliders
  /// in the sphere gives both.
  static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                              uint32_t layerMask = LayerMask::kEverything,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The first collider along the ray within `maxDistance` units.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The first collider on the segment from `start` to `end`.
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                       uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Lets the two colliders pass through each other (or collide again).
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
  /// Lets everything on one layer pass through everything on the other.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  /// World gravity, units/s².
  static Vec3 gravity();
  static void setGravity(const Vec3& g);
  /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
};

}  // namespace sf
