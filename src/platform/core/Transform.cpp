/*
 * Keeps a local pose for each node and works out world values on demand by walking up the parents,
 * with nothing cached. World setters go the other way: they turn the wanted value into one
 * relative to the parent and store that. SetParent and DetachFromParent keep parent_ and the
 * parent's children_ list in step, and SetParent then passes the new parent's active state to the
 * owner.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace sf {

void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }

Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { localRotation_ = math::Euler(d); }

Mat4 Transform::localToWorldMatrix() const {
  // Read right to left: a point is scaled, then turned, then moved, and only then taken through
  // the parent's matrix.
  Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent * local, so the inverse parent rotation on the left leaves the local
  // part.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(math::Euler(d)); }

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setForward(const Vec3& dir) {
  if (glm::length(dir) < 1e-8f) return;
  setRotation(math::LookRotation(dir, math::kUp));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 d = target - position();
  if (glm::length(d) < 1e-8f) return;
  setRotation(math::LookRotation(d, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  const Quat q = math::Euler(eulerDegrees);
  // A factor on the right turns about the object's own axes, one on the left about the world's.
  if (space == Space::Self) localRotation_ = glm::normalize(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * math::AngleAxis(degrees, axis));
  } else {
    setRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = math::AngleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
  // TransformDirection only rotates, so a Self move of 2 covers 2 world units whatever the scale.
  setPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.f));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  // Without a slash, substr gets npos and head is the whole string. When a path fails below one
  // child, later siblings of the same name are still tried.
  const std::string head = nameOrPath.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    if (Transform* t = c->Find(nameOrPath.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this transform itself, so a transform counts as its own child; SetParent
  // needs that to refuse itself as parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot parent " + owner_->name() + " under its own child " + newParent->gameObject()->name() + "; the hierarchy is unchanged.");
    return;
  }
  // The world pose is read before detaching, because it depends on the old parent chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // World scale 6 under parent scale 2 gives local scale 3. An axis where the parent's scale is
    // 0 keeps the world value, avoiding a division by zero.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
    localScale_ = Vec3(ps.x != 0.f ? ws.x / ps.x : ws.x, ps.y != 0.f ? ws.y / ps.y : ws.y,
                       ps.z != 0.f ? ws.z / ps.z : ws.z);
  }
  // A root counts as having an active parent.
  owner_->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

}  // namespace sf
