#pragma once
// One simulated physics world: bodies, a character mover, queries and contact events. A scene
// owns one. Units are metres, seconds, kilograms; the world is Y-up. Every call that takes a
// handle does nothing (or returns a neutral value) for a handle that no longer names a body.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace sf {

struct PhysicsWorldImpl;

class PhysicsWorld {
public:
  struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s².
    float fixedStep = 1.0f / 60.0f;         ///< Seconds per physics step.
    /// Most steps one Simulate() call runs; time beyond that is dropped so that a long frame
    /// cannot snowball into ever longer frames.
    int maxSubSteps = 8;
  };

  PhysicsWorld();
  explicit PhysicsWorld(const Settings& settings);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Stepping ----------------------------------------------------------------------------
  /// Adds dt seconds to the time owed and runs as many fixed steps as it covers (at most
  /// maxSubSteps). Returns the number of steps run.
  int Simulate(float dt);
  /// Runs exactly one fixed step, then the step listener.
  void Step();
  /// Called after every step (from Simulate or Step), e.g. to deliver that step's events.
  void SetStepListener(std::function<void()> afterEachStep);
  /// The contact events produced since the last call, in a stable order, and forgets them.
  std::vector<ContactEvent> TakeEvents();
  float FixedStep() const;
  /// Changes the step length (seconds) used from the next step on.
  void SetFixedStep(float seconds);
  int64_t StepCount() const;  ///< Steps run since creation.
  void SetGravity(glm::vec3 gravity);
  glm::vec3 Gravity() const;

  // ---- Bodies ------------------------------------------------------------------------------
  /// Adds a body. Bad values (mass <= 0, layer outside 0..31, sizes <= 0, mesh with other
  /// shapes) are corrected with a logged warning.
  BodyHandle CreateBody(const BodyDesc& desc);
  /// Removes the body at once. Pairs it was touching get their exit events (delivered with the
  /// next TakeEvents), sleeping bodies around it wake up, and the handle reads invalid.
  void RemoveBody(BodyHandle body);
  bool IsValid(BodyHandle body) const;
  int BodyCount() const;
  /// A disabled body stays allocated but leaves the simulation and the queries; its pairs get
  /// exit events as on removal.
  void SetEnabled(BodyHandle body, bool enabled);
  bool IsEnabled(BodyHandle body) const;

  BodyType Type(BodyHandle body) const;
  /// Switches between static, dynamic and kinematic (characters stay kinematic).
  void SetType(BodyHandle body, BodyType type);
  /// Replaces the body's shapes (a collider was added, removed or resized).
  void SetShapes(BodyHandle body, const std::vector<ShapeDesc>& shapes);
  int ShapeCount(BodyHandle body) const;

  glm::vec3 Position(BodyHandle body) const;
  glm::quat Rotation(BodyHandle body) const;
  /// Teleports: the body is put there with no sweep and no velocity derived from the jump.
  void SetPose(BodyHandle body, glm::vec3 position, glm::quat rotation);
  void SetPosition(BodyHandle body, glm::vec3 position);
  void SetRotation(BodyHandle body, glm::quat rotation);
  /// Kinematic bodies: moves there, and the next step gives it the velocity of that move so it
  /// pushes what it meets. On other bodies the same as SetPose.
  void MoveKinematic(BodyHandle body, glm::vec3 position, glm::quat rotation);

  glm::vec3 LinearVelocity(BodyHandle body) const;   ///< m/s.
  void SetLinearVelocity(BodyHandle body, glm::vec3 velocity);
  glm::vec3 AngularVelocity(BodyHandle body) const;  ///< rad/s, world axes.
  void SetAngularVelocity(BodyHandle body, glm::vec3 velocity);
  float Mass(BodyHandle body) const;  ///< kg.
  void SetMass(BodyHandle body, float kg);
  bool UseGravity(BodyHandle body) const;
  void SetUseGravity(BodyHandle body, bool useGravity);
  void SetDrag(BodyHandle body, float linearDrag, float angularDrag);
  /// A body with frozen rotation is never turned by contacts, forces or torques.
  void SetFreezeRotation(BodyHandle body, bool freeze);
  bool FreezeRotation(BodyHandle body) const;
  bool IsTrigger(BodyHandle body) const;
  void SetTrigger(BodyHandle body, bool isTrigger);
  /// Kinematic bodies: whether contacts with static and kinematic bodies are reported too
  /// (BodyDesc::reportAllContacts). Changing it judges the body's pairs afresh.
  bool ReportsAllContacts(BodyHandle body) const;
  void SetReportAllContacts(BodyHandle body, bool reportAll);
  int Layer(BodyHandle body) const;
  void SetLayer(BodyHandle body, int layer);
  uint32_t CollisionMask(BodyHandle body) const;
  void SetCollisionMask(BodyHandle body, uint32_t mask);
  uint64_t UserData(BodyHandle body) const;
  void SetUserData(BodyHandle body, uint64_t userData);
  uint64_t ShapeUserData(BodyHandle body, int shape) const;
  bool IsSleeping(BodyHandle body) const;
  void WakeUp(BodyHandle body);

  /// Dynamic bodies only; forces act at the centre of mass.
  void AddForce(BodyHandle body, glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Force at a world point: also turns the body.
  void AddForceAtPosition(BodyHandle body, glm::vec3 force, glm::vec3 point,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(BodyHandle body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
  /// A blast of `strength` at `centre`. The push falls off linearly from full strength at the
  /// centre to nothing at `radius`, measured to the closest point of the body's shapes; a body
  /// farther than `radius` gets nothing (radius 0: full strength at any distance). The push
  /// points from the centre lowered by `upwardsModifier` metres toward the body's centre of mass,
  /// so a positive modifier lifts bodies.
  void AddExplosionForce(BodyHandle body, float strength, glm::vec3 centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  /// While set, the two bodies pass through each other and neither sees the other in contact
  /// events or character moves (queries still see both).
  void SetIgnoreCollision(BodyHandle a, BodyHandle b, bool ignore = true);
  bool IsIgnoringCollision(BodyHandle a, BodyHandle b) const;

  // ---- Character mover ---------------------------------------------------------------------
  /// A kinematic upright capsule body that moves by sweeping: it slides along walls, stands on
  /// walkable ground, steps onto low ledges and is never rotated. Other dynamic bodies collide
  /// with it; it is found by queries and fires triggers like any body.
  BodyHandle CreateCharacter(const CharacterDesc& desc);
  bool IsCharacter(BodyHandle body) const;
  /// Moves by `displacement` metres at once (no gravity added). Returns CharacterCollision bits.
  uint32_t MoveCharacter(BodyHandle body, glm::vec3 displacement);
  /// Moves by a horizontal velocity (m/s; its y is ignored) for dt seconds with the world's
  /// gravity accumulated while airborne, keeping contact with ground when walking down slopes.
  uint32_t SimpleMoveCharacter(BodyHandle body, glm::vec3 velocity, float dt);
  /// True when the last move touched walkable ground below.
  bool IsGrounded(BodyHandle body) const;
  uint32_t CharacterFlags(BodyHandle body) const;  ///< Bits of the last move.
  glm::vec3 CharacterLastMove(BodyHandle body) const;  ///< Displacement done by the last move, m.
  float CharacterRadius(BodyHandle body) const;
  float CharacterHeight(BodyHandle body) const;
  /// Resizes the capsule (metres); the centre stays where it is.
  void SetCharacterSize(BodyHandle body, float radius, float height);
  void SetCharacterLimits(BodyHandle body, float slopeLimitDegrees, float stepOffset,
                          float skinWidth);

  // ---- Queries -----------------------------------------------------------------------------
  /// Every shape of which any part lies inside the sphere, on a layer in `layerMask`, sorted by
  /// body id then shape index. A body with two shapes inside is listed twice.
  std::vector<OverlapHit> OverlapSphere(glm::vec3 centre, float radius,
                                        uint32_t layerMask = 0xFFFFFFFFu,
                                        TriggerQuery triggers = TriggerQuery::Include) const;
  /// The first shape met on the segment from `from` to `to`.
  std::optional<RayHit> LineCast(glm::vec3 from, glm::vec3 to, uint32_t layerMask = 0xFFFFFFFFu,
                                 TriggerQuery triggers = TriggerQuery::Include) const;
  /// The first shape met along a ray of `maxDistance` metres (direction need not be unit).
  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                uint32_t layerMask = 0xFFFFFFFFu,
                                TriggerQuery triggers = TriggerQuery::Include) const;

private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace sf
