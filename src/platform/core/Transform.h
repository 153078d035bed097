#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // --- relative to the parent (world when there is none) ---
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) { localScale_ = s; }

  // --- in world space ---
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);
  /// World scale, ignoring rotation shear (product of the scales up the chain).
  Vec3 lossyScale() const;
  /// Local-to-world matrix.
  Mat4 localToWorldMatrix() const;

  /// Unit axes of this transform in world space.
  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 up() const { return rotation() * math::kUp; }
  Vec3 right() const { return rotation() * math::kRight; }
  /// Turns so that forward points along `dir` (ignored when zero).
  void setForward(const Vec3& dir);

  /// Turns so that forward points at `target`, keeping up as close to `worldUp` as it can.
  void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }
  /// Rotates by Euler angles in degrees, about the own axes (Self) or the world axes (World).
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  /// Rotates about `axis` through `point` (both in world space).
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  /// Moves by `delta`, in own axes (Self) or world axes (World).
  void Translate(const Vec3& delta, Space space = Space::Self);

  /// Direction from own space to world space (rotation only).
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  /// Point from own space to world space (scale, rotation, position).
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  /// A parent inside this transform's own subtree is refused (logged).
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// Direct child by name, or a path "a/b/c" below this transform; nullptr when absent.
  Transform* Find(const std::string& nameOrPath) const;
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;

private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();

  GameObject* owner_;
  Vec3 localPosition_{0.f};
  Quat localRotation_ = math::Identity();
  Vec3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace sf
