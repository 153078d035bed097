#pragma once
// Plain data that goes in and out of a PhysicsWorld. Nothing here depends on the physics library,
// so game code may include it.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sf {

/// Names one body of a PhysicsWorld. A removed body's slot is reused with a new generation, so
/// a handle kept after RemoveBody() reads as invalid instead of reaching the newcomer.
struct BodyHandle {
  uint32_t id = 0;          ///< Slot number + 1; 0 means "no body".
  uint32_t generation = 0;  ///< Bumped every time the slot is reused.

  bool IsNone() const { return id == 0; }
  friend bool operator==(BodyHandle, BodyHandle) = default;
  friend bool operator<(BodyHandle a, BodyHandle b) {
    return a.id != b.id ? a.id < b.id : a.generation < b.generation;
  }
};

enum class BodyType {
  Static,     ///< Never moves by itself; infinite mass. Teleporting it is allowed but costly.
  Dynamic,    ///< Moved by gravity, forces and contacts.
  Kinematic,  ///< Moved only by the caller; pushes dynamic bodies, is not pushed.
};

/// How a force, torque or explosion given to a dynamic body is turned into motion.
enum class ForceMode {
  Force,           ///< Newtons (N·m for torque), spread over the next physics step; mass matters.
  Acceleration,    ///< m/s² (rad/s² for torque), over the next physics step; mass ignored.
  Impulse,         ///< N·s (N·m·s for torque), applied at once; mass matters.
  VelocityChange,  ///< m/s (rad/s for torque), added at once; mass ignored.
};

enum class ShapeType { Box, Sphere, Capsule, Mesh };

/// One collision shape of a body, placed in the body's own frame.
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};  ///< Box: half size along the shape's local axes, metres.
  float radius = 0.5f;          ///< Sphere and Capsule: radius, metres.
  float height = 2.0f;          ///< Capsule: length along local Y from cap tip to cap tip, metres.
  /// Mesh: vertices in the body's frame (metres) and three indices per triangle. A mesh is a
  /// hollow triangle surface on a static body; on a dynamic or kinematic body its convex hull is
  /// used instead. A mesh must be the only shape of its body.
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  bool convexHull = false;  ///< Mesh: use the hull even on a static body.
  glm::vec3 center{0.0f};                           ///< Offset in the body's frame, metres.
  glm::quat rotation = glm::identity<glm::quat>();  ///< Rotation in the body's frame.
  uint64_t userData = 0;  ///< The caller's tag for this shape (e.g. the collider it stands for).

  static ShapeDesc Box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));
  static ShapeDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
  static ShapeDesc Capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f));
  static ShapeDesc Mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
};

struct BodyDesc {
  BodyType type = BodyType::Static;
  std::vector<ShapeDesc> shapes;  ///< May be empty: the body then touches nothing.
  glm::vec3 position{0.0f};       ///< World position of the body's origin, metres.
  glm::quat rotation = glm::identity<glm::quat>();
  float mass = 1.0f;              ///< kg; used by dynamic bodies only; must be > 0.
  /// A trigger has no contact response: things pass through it and it reports trigger events.
  bool isTrigger = false;
  int layer = 0;                        ///< 0..31.
  uint32_t collisionMask = 0xFFFFFFFFu; ///< Bit n set: touches bodies on layer n (both must agree).
  bool useGravity = true;
  float linearDrag = 0.0f;    ///< 1/s: each step divides velocity by (1 + drag × step).
  float angularDrag = 0.05f;  ///< 1/s, the same for angular velocity.
  float friction = 0.6f;      ///< Coulomb friction coefficient, 0..1 typical.
  float restitution = 0.0f;   ///< Bounciness, 0 = no bounce, 1 = elastic.
  /// Swept collision for fast small bodies (projectiles) so they cannot tunnel through thin walls.
  bool continuousCollision = false;
  /// Kinematic bodies: also report contacts with static bodies and other kinematic bodies (a
  /// rammer that has to notice what it drives into). Such a pair still passes through each other:
  /// neither side is pushed. Off, a kinematic body only meets dynamic bodies and triggers, which
  /// keeps the cost of bodies that sit against the static city down.
  bool reportAllContacts = false;
  uint64_t userData = 0;      ///< The caller's tag for the body (e.g. its owning object).
};

/// An upright capsule moved by sweeps instead of forces; see PhysicsWorld::MoveCharacter.
struct CharacterDesc {
  glm::vec3 position{0.0f};       ///< World position of the capsule's centre, metres.
  float radius = 0.5f;            ///< metres.
  float height = 2.0f;            ///< Tip to tip, metres; at least 2 × radius.
  float slopeLimitDegrees = 45.0f;  ///< Steeper surfaces are walls: no standing, no climbing.
  float stepOffset = 0.3f;        ///< Ledges up to this height (metres) are stepped onto.
  float skinWidth = 0.02f;        ///< Gap kept to surfaces so sweeps start clear, metres.
  int layer = 0;
  uint32_t collisionMask = 0xFFFFFFFFu;
  uint64_t userData = 0;
};

/// Which sides of a character touched something during its last move (bit set).
enum CharacterCollision : uint32_t {
  CharacterCollisionNone = 0,
  CharacterCollisionSides = 1,
  CharacterCollisionAbove = 2,
  CharacterCollisionBelow = 4,
};

/// Whether a query sees trigger bodies.
enum class TriggerQuery { Include, Ignore };

/// One shape found by an overlap query.
struct OverlapHit {
  BodyHandle body;
  int shape = 0;               ///< Index of the shape in the body's shape list.
  uint64_t bodyUserData = 0;
  uint64_t shapeUserData = 0;
};

/// The first thing a line cast met.
struct RayHit {
  BodyHandle body;
  int shape = 0;
  glm::vec3 point{0.0f};   ///< World point of the hit, metres.
  glm::vec3 normal{0.0f};  ///< Surface normal at the hit, unit length, facing the ray's start.
  float distance = 0.0f;   ///< From the ray's start to the hit, metres.
  uint64_t bodyUserData = 0;
  uint64_t shapeUserData = 0;
};

enum class ContactEventType { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

struct BodyContact {
  glm::vec3 point{0.0f};   ///< World position, metres (midway between the two surfaces).
  glm::vec3 normal{0.0f};  ///< Unit normal pointing from body b toward body a.
  float separation = 0.0f; ///< Negative when the surfaces overlap, metres.
};

/// A contact moment between bodies a and b (a has the lower id). The user data are copied so that
/// the exit of a removed body can still be told apart.
struct ContactEvent {
  ContactEventType type = ContactEventType::CollisionEnter;
  BodyHandle a, b;
  uint64_t userDataA = 0, userDataB = 0;
  int shapeA = 0, shapeB = 0;       ///< Shape indices of the first contact point.
  uint64_t shapeUserDataA = 0, shapeUserDataB = 0;  ///< Those shapes' user data (copied too).
  glm::vec3 relativeVelocity{0.0f}; ///< Collision enter: velocity of a minus b before the step, m/s.
  std::vector<BodyContact> points; ///< Collision enter only.
};

}  // namespace sf
