#pragma once
// The sweep-and-slide logic behind PhysicsWorld's character bodies. Private to physics .cpp files.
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
  /// How many bodies the capsule is blocked by have shapes whose bounds overlap [lo, hi]
  /// (counting stops at 2); the first of them goes to `first`.
  int BlockersNear(glm::vec3 lo, glm::vec3 hi, const BodyRecord** first = nullptr) const;
  /// A straight drop onto the level top face of a lone box, worked out exactly. False when the
  /// case is not that one (then Bullet sweeps).
  bool DropOntoFlatTop(const BodyRecord& r, glm::vec3 from, glm::vec3 to, Hit& out) const;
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

  friend struct CharacterSweepCallback;
  friend struct CharacterContactCallback;
  friend struct CharacterRayCallback;
};

}  // namespace sf
