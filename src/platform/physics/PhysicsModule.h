#pragma once
// The scene's physics: one PhysicsWorld kept in step with the colliders, rigid bodies and
// character controllers of a World. It syncs transforms both ways around each physics step and
// delivers OnCollisionEnter / OnTriggerEnter / Stay / Exit to the behaviours of both objects.
//
// Game code does not use this directly: the components register themselves, and Physics (the
// static queries) reaches the current world's module.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {

class CharacterController;
class Collider;
class Rigidbody;

class PhysicsModule : public WorldModule {
public:
  explicit PhysicsModule(World& world);
  ~PhysicsModule() override;

  /// The module of `world` (made on first use); nullptr for no world.
  static PhysicsModule* Of(World* world);

  PhysicsWorld& physics() { return physics_; }
  World& world() { return world_; }

  // WorldModule
  void FixedStep(float dt) override;
  void OnObjectsRemoved(const std::vector<GameObject*>& removed) override;

  // ---- used by the components ----
  void Register(Collider* c);
  void Unregister(Collider* c);   // disabled or deactivated
  void Forget(Collider* c);       // destroyed: dropped after this frame's removals
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  /// Brings bodies up to date with new, changed or removed components (not with moves).
  void Refresh();
  /// A collider's memory is going away (it may never have been registered).
  void Freed(const Collider* c);
  /// The collider whose id a body or shape carries, or nullptr.
  Collider* ColliderById(uint64_t id) const;
  /// The body that carries a collider's shape (its own or its rigid body's).
  BodyHandle BodyOf(const Collider* c);
  BodyHandle BodyOf(const Rigidbody* rb);
  /// Applies changed tuning fields (isKinematic, mass, ...) of a rigid body now.
  void ApplyTuning(Rigidbody* rb) { ApplyRigidbodyTuning(rb, false); }
  uint32_t MoveCharacter(CharacterController* cc, const Vec3& motion, bool simple, float dt);

  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool IsIgnoringCollision(const Collider* a, const Collider* b) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// Layers that bodies on `layer` collide with.
  uint32_t CollisionMaskOf(int layer) const;

private:
  void SyncBeforeStep();
  void SyncAfterStep();
  void Deliver(const std::vector<ContactEvent>& events);
  void RefreshCollider(Collider* c);
  void RebuildRigidbody(Rigidbody* rb);
  void MakeOwnBody(Collider* c);
  void DropOwnBody(Collider* c);
  void LeaveCompound(Collider* c);
  void ApplyRigidbodyTuning(Rigidbody* rb, bool force);
  void ApplyIgnores(uint64_t colliderId);
  static Rigidbody* FindAttachedRigidbody(const Collider* c);

  World& world_;
  PhysicsWorld physics_;
  std::vector<Collider*> colliders_;    // registered, in registration order
  std::vector<Rigidbody*> rigidbodies_;
  std::unordered_map<uint64_t, Collider*> byId_;  // every collider not yet freed
  std::vector<uint64_t> dying_;                    // destroyed, still allocated this frame
  std::set<std::pair<uint64_t, uint64_t>> ignored_;
  uint32_t layerMasks_[32];
  bool dirty_ = false;
};

}  // namespace sf
