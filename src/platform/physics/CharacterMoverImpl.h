#pragma once
// The sweep-and-slide logic behind PhysicsWorld's character bodies. Private to physics .cpp files.
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

class CharacterMover {
public:
  CharacterMover(PhysicsWorldImpl& world, BodyRecord& record);

  /// Moves the capsule by `displacement` (metres): first out of any overlap, then horizontally
  /// (sliding along walls, stepping onto ledges up to the step offset), then vertically (landing
  /// on walkable ground, sliding down steep slopes). When moving down, ground within `groundSnap`
  /// metres below the end point is stuck to. Returns CharacterCollision bits.
  uint32_t Move(glm::vec3 displacement, float groundSnap);

private:
  struct Hit {
    bool hit = false;
    float fraction = 1.0f;  // of the swept segment
    glm::vec3 normal{0.0f}; // facing the capsule
    glm::vec3 point{0.0f};  // world contact point
    glm::vec3 centre{0.0f}; // capsule centre at the moment of contact
  };

  Hit Sweep(glm::vec3 from, glm::vec3 to) const;
  glm::vec3 Depenetrate(glm::vec3 pos) const;
  glm::vec3 Slide(glm::vec3 pos, glm::vec3 displacement, bool horizontalPass,
                  uint32_t& flags) const;
  glm::vec3 MoveVertically(glm::vec3 pos, float dy, float groundSnap, uint32_t& flags) const;
  glm::vec3 TryStep(glm::vec3 start, glm::vec3 horizontal, glm::vec3 flatEnd,
                    uint32_t& flags) const;
  /// Whether the capsule can stand where the sweep touched. A contact on an edge has a slanted
  /// normal even when the face behind the edge is level, so such contacts look at that face.
  bool Walkable(const Hit& hit) const;
  bool Blocks(const btCollisionObject* obj) const;

  /// A body the capsule is blocked by, with the world bounds of its shapes as they are.
  struct Blocker {
    const BodyRecord* record;
    btVector3 min, max;
  };
  /// Every blocker whose shapes' bounds touch the box around the whole move (the capsule where
  /// it starts, grown by everything the move can travel), gathered once per move: the sweeps and
  /// overlap tests of the move then look in this list instead of walking the broadphase each.
  void GatherBlockers(glm::vec3 lo, glm::vec3 hi);
  /// The blockers whose bounds overlap [mn, mx], from the broadphase, into `out`.
  void CollectBlockers(const btVector3& mn, const btVector3& mx, std::vector<Blocker>& out) const;
  /// The blockers whose bounds overlap [lo, hi], in the broadphase's order; from the gathered
  /// list when the box lies inside the gathered one, else from the broadphase.
  const std::vector<const Blocker*>& BlockersNear(glm::vec3 lo, glm::vec3 hi) const;

  /// A capsule standing straight up (its axis along world Y), as the mover's sweeps can meet it
  /// exactly: its centre, radius and the half length of its straight part, metres.
  struct UprightCapsule {
    glm::vec3 centre;
    float radius, half;
  };
  static std::optional<UprightCapsule> AsUprightCapsule(const BodyRecord& r);
  /// The world height of the top face of a box lying level (turned about Y at most), or nothing
  /// for any other body.
  static std::optional<float> LevelTop(const BodyRecord& r);

  /// Whether an upright capsule is among the bodies near. Only then do the exact sweep and
  /// overlap test below stand in for Bullet's: next to boxes alone the moves stay Bullet's own.
  static bool AnyUprightCapsule(const std::vector<const Blocker*>& near);
  /// The sweep worked out exactly when every body near it is an upright capsule or a level box
  /// that the capsule stays above or drops straight onto. False when some other case is near
  /// (then Bullet sweeps).
  bool ExactSweep(const std::vector<const Blocker*>& near, glm::vec3 from, glm::vec3 to, Hit& out) const;
  /// A straight drop onto the level top face of a box, worked out exactly. False when the case
  /// is not that one.
  bool DropOntoFlatTop(const BodyRecord& r, glm::vec3 from, glm::vec3 to, Hit& out) const;
  /// The sweep against one upright capsule. False when the two already overlap.
  bool SweepAgainstCapsule(const UprightCapsule& other, glm::vec3 from, glm::vec3 to, Hit& out) const;
  /// The deepest overlap with the bodies near, worked out exactly when each is an upright capsule
  /// or a level box the capsule stands above: its depth (negative; above -1e-4 counts as none)
  /// and the direction that leads out. False when some other case is near (then Bullet tests).
  bool ExactOverlap(const std::vector<const Blocker*>& near, glm::vec3 pos, float& deepest,
                    glm::vec3& pushNormal) const;
  /// Half size of the capsule's bounds, metres.
  glm::vec3 Extent() const {
    const CharacterState& cs = record_.characterState;
    return glm::vec3(cs.radius, std::max(cs.height * 0.5f, cs.radius), cs.radius);
  }
  uint32_t Classify(glm::vec3 normal) const;

  PhysicsWorldImpl& world_;
  BodyRecord& record_;
  uint32_t slot_;
  btCapsuleShape shape_;
  /// Radius and half length of the capsule's straight part, metres.
  float radius_, half_;
  std::vector<Blocker> gathered_;
  btVector3 gatheredMin_{0, 0, 0}, gatheredMax_{0, 0, 0};
  bool haveGathered_ = false;
  mutable std::vector<Blocker> fresh_;              // blockers of a box outside the gathered one
  mutable std::vector<const Blocker*> nearScratch_;

  friend struct CharacterSweepCallback;
  friend struct CharacterContactCallback;
  friend struct CharacterRayCallback;
};

}  // namespace sf
