#pragma once
// Inside of PhysicsWorld. Bullet types live here; only physics .cpp files include this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/physics/BoundsGrid.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {

struct PhysicsWorldImpl;

/// Triangle storage that a Bullet mesh shape points into; must outlive the shape.
struct MeshStorage {
  std::vector<btScalar> vertices;  // x, y, z per vertex
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct CharacterState {
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimitCos = 0.7071f;  // cos of the steepest walkable slope
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;
  uint32_t flags = 0;             // CharacterCollision bits of the last move
  glm::vec3 lastMove{0.0f};
  float fallSpeed = 0.0f;         // m/s along gravity, SimpleMove only
};

struct BodyRecord {
  uint32_t generation = 1;
  bool alive = false;
  bool enabled = true;
  bool inWorld = false;
  BodyType type = BodyType::Static;
  bool character = false;
  bool trigger = false;
  int layer = 0;
  uint32_t mask = 0xFFFFFFFFu;
  float mass = 1.0f;
  bool useGravity = true;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool continuous = false;
  bool reportAllContacts = false;  // kinematic: contacts with static and kinematic bodies too
  bool freezeRotation = false;
  uint64_t userData = 0;
  std::vector<ShapeDesc> shapes;           // as given (after corrections)
  bool compound = false;                   // root shape is a btCompoundShape
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCollisionShape> rootShape;
  std::unique_ptr<MeshStorage> mesh;
  std::unique_ptr<btRigidBody> body;
  CharacterState characterState;
  int indexedLayer = -1;  // the layer list this body is in while in the world, -1 for none
  int unsettledPos = -1;  // its place on the world's list of kinematic bodies moved lately
  size_t layerPos = 0;    // its place in that list

  BodyHandle Handle(uint32_t slot) const { return BodyHandle{slot + 1, generation}; }
};

/// Decides which pairs the broadphase keeps: layers must agree both ways, the pair must not be
/// ignored, and at least one side must be able to report something (a dynamic body, a trigger
/// touching anything that moves, or a kinematic body that reports all its contacts).
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's broadphase, noting the layers whose bodies came, went or changed bounds since the
/// queries last looked (a layer is the body's collision group bit).
/// It also files every body's bounds in columns (`grid`) for short segments and small boxes.
struct LayeredBroadphase : btDbvtBroadphase {
  uint32_t changedLayers = 0xFFFFFFFFu;
  BoundsGrid grid;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override {
    changedLayers |= uint32_t(collisionFilterGroup);
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    grid.Add(proxy, aabbMin, aabbMax);
    return proxy;
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    changedLayers |= uint32_t(proxy->m_collisionFilterGroup);
    grid.Remove(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    // Bullet hands every body its bounds each step, most of them what they were: those leave
    // the layer lists and the columns as they are.
    const bool same = SameBounds(proxy->m_aabbMin, aabbMin) && SameBounds(proxy->m_aabbMax, aabbMax);
    if (!same) changedLayers |= uint32_t(proxy->m_collisionFilterGroup);
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (!same) grid.Move(proxy, aabbMin, aabbMax);
  }
  static bool SameBounds(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
  }
};

/// Bullet's world with its per-step walks of every body cut down to the bodies they change.
/// Bullet turns every kinematic body's move into a velocity at the start of each step, reading
/// every body in the world to find them. A kinematic body that stood still for two steps gets
/// back the velocity and interpolation pose it already has, so only the bodies moved lately are
/// walked: those on `unsettled`.
struct KinematicWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// A kinematic body in the world that was moved, added or changed, and how many steps still
  /// have to save its state before it stands settled.
  struct Unsettled {
    uint32_t slot;
    int stepsLeft;
  };
  std::vector<Unsettled> unsettled;
  std::vector<BodyRecord>* records = nullptr;
  /// Takes entry `at` off `unsettled` (the last entry moves into its place).
  void TakeOff(size_t at);

protected:
  void saveKinematicState(btScalar timeStep) override;
  // No body carries a motion state: the poses are read back from the bodies after the step.
  void synchronizeMotionStates() override {}
};

/// The broadphase bounds of one body, as a query on its layer scans them.
struct LayerBounds {
  btVector3 min, max;
  const btCollisionObject* object;
};

/// Pair state carried from one step to the next for enter/stay/exit.
struct TrackedPair {
  BodyHandle a, b;
  uint64_t userDataA = 0, userDataB = 0;
  int shapeA = 0, shapeB = 0;
  uint64_t shapeUserDataA = 0, shapeUserDataB = 0;
  bool trigger = false;

  ContactEvent Event(ContactEventType type) const {
    ContactEvent e;
    e.type = type;
    e.a = a;
    e.b = b;
    e.userDataA = userDataA;
    e.userDataB = userDataB;
    e.shapeA = shapeA;
    e.shapeB = shapeB;
    e.shapeUserDataA = shapeUserDataA;
    e.shapeUserDataB = shapeUserDataB;
    return e;
  }
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(const PhysicsWorld::Settings& s);
  ~PhysicsWorldImpl();

  PhysicsWorld::Settings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<LayeredBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<KinematicWorld> world;
  PairFilter filter;

  std::vector<BodyRecord> records;  // index = slot = id - 1
  std::vector<uint32_t> freeSlots;
  int liveCount = 0;
  std::unordered_set<uint64_t> ignoredPairs;  // PairKey of slots
  std::map<uint64_t, TrackedPair> pairs;      // pairs in contact after the last step
  std::vector<glm::vec3> velocityBeforeStep;  // by slot
  std::vector<ContactEvent> pending;
  /// Slots of the bodies in the world, by layer: a query on a layer with few bodies (the
  /// player's) tests those few instead of walking everything near it in the broadphase.
  std::vector<uint32_t> layerSlots[32];
  /// The broadphase proxies of the same bodies, in the same order.
  std::vector<const btBroadphaseProxy*> layerProxies[32];
  /// Their bounds side by side, sorted by min x, and the widest of them along x (metres): a
  /// query on a small layer scans only the stretch of x it covers. Remade when the layer changed.
  mutable std::vector<LayerBounds> layerBounds[32];
  mutable float layerWidest[32] = {};
  std::function<void()> stepListener;
  float accumulator = 0.0f;
  int64_t stepCount = 0;

  static uint64_t PairKey(uint32_t slotA, uint32_t slotB) {
    if (slotA > slotB) std::swap(slotA, slotB);
    return (uint64_t(slotA) << 32) | slotB;
  }

  /// The live record a handle names, or nullptr.
  BodyRecord* Find(BodyHandle h);
  const BodyRecord* Find(BodyHandle h) const;
  /// The record of a Bullet object that belongs to this world, or nullptr.
  const BodyRecord* RecordOf(const btCollisionObject* obj) const;
  uint32_t SlotOf(const BodyRecord& r) const { return uint32_t(&r - records.data()); }

  bool Ignored(uint32_t slotA, uint32_t slotB) const {
    return !ignoredPairs.empty() && ignoredPairs.count(PairKey(slotA, slotB)) != 0;
  }

  void BuildShapes(BodyRecord& r);
  void ApplyBodyProperties(BodyRecord& r);
  /// Bodies on the layers of `layerMask`, in the world, counted.
  size_t BodiesOnLayers(uint32_t layerMask) const;
  /// The bodies of `layer` whose broadphase bounds overlap [mn, mx], appended to `out`.
  void BodiesOnLayerNear(int layer, const btVector3& mn, const btVector3& mx,
                         std::vector<const btCollisionObject*>& out) const;
  void AddToWorld(BodyRecord& r);
  void RemoveFromWorld(BodyRecord& r);
  /// Call after anything moved a body, changed its type or its velocity: a kinematic one has its
  /// state saved again in the next two steps.
  void Unsettle(BodyRecord& r);
  /// Takes the body off the list of kinematic bodies moved lately.
  void Settle(BodyRecord& r);
  /// Re-inserts the body in the broadphase so the pair filter judges its pairs afresh.
  void Refilter(BodyRecord& r);
  /// Emits exit events for every tracked pair that involves this slot and forgets them.
  void DropPairsOf(uint32_t slot);
  /// Wakes sleeping bodies whose bounds touch this body's bounds (it is about to vanish/move).
  void WakeNeighbours(BodyRecord& r);
  void Index(BodyRecord& r);
  void Unindex(BodyRecord& r);
  void StepOnce();
  void CollectContacts();
};

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace sf
