#pragma once
// Base of every collider component. A collider gives its object a shape in the scene's physics
// world: on its own as a static (or, once moved, kinematic) body, or as part of the rigid body
// found on it or above it. Triggers report OnTriggerEnter/Stay/Exit instead of colliding.
//
// Fields are read by the physics every step, so changing them (isTrigger, sizes, the object's
// layer or scale) takes effect at the next step.
#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/FreshState.h"
#include "platform/physics/PhysicsTypes.h"

namespace sf {

class PhysicsModule;
class Rigidbody;

class Collider : public Behaviour {
public:
  bool isTrigger = false;  ///< Passes things through and reports trigger moments.
  Vec3 center{0.f};        ///< Offset of the shape in the object's own space, units.
  /// Level geometry the navmesh is built on. False for a solid that code moves about (traffic):
  /// it is never ground, not even before its first move, so the navmesh does not depend on the
  /// frame it is built in.
  bool navigationStatic = true;

  /// The rigid body this collider moves with (on its object or a parent), or nullptr.
  Rigidbody* attachedRigidbody() const;
  /// True for level geometry: a navigation-static solid collider with no rigid body that has
  /// never been moved.
  bool isStaticGeometry() const;
  /// A collider with no rigid body that code has moved (it is kinematic from then on).
  bool wasMoved() const { return state_->moved; }

  /// The shape in the object's frame with the object's world scale applied.
  virtual ShapeDesc Shape(const Vec3& scale) const = 0;
  /// The numbers that define the shape; a change in them rebuilds it.
  virtual std::array<float, 8> ShapeParams() const = 0;
  virtual bool IsCharacter() const { return false; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

protected:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

private:
  friend class PhysicsModule;
  struct State {
    PhysicsModule* module = nullptr;
    bool registered = false;
    bool dirty = true;
    BodyHandle body;                  // own body; none while part of a rigid body
    Ref<Rigidbody> attached;          // rigid body it moves with
    bool compound = false;            // a shape of `attached`'s body
    bool moved = false;               // a static collider that was moved: kinematic from then on
    std::array<float, 8> params{};    // ShapeParams at the last build
    Vec3 scale{1.f};
    int layer = -1;
    const Transform* parent = nullptr;
    Vec3 position{0.f};               // pose sent to the body (own) or offset (compound)
    Quat rotation = math::Identity();
  };
  FreshState<State> state_;
};

}  // namespace sf
