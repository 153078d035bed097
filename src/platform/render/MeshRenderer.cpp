#include "platform/render/MeshRenderer.h"

#include <cstring>

#include "platform/core/Transform.h"

namespace sf {

MeshInstance MeshRenderer::ToInstance() const {
  MeshInstance m;
  m.primitive = primitive;
  m.meshId = meshId;
  m.world = WorldMatrix();
  m.colour = color;
  m.castsShadow = castShadows;
  m.id = instanceId();
  return m;
}

const Mat4& MeshRenderer::WorldMatrix() const {
  static_assert(sizeof(Pose) == sizeof(float) * 10, "a Pose is compared as its bytes");
  // The matrix is a function of the poses alone, so equal bytes give the same matrix to the bit.
  bool same = true;
  size_t depth = 0;
  for (const Transform* t = transform(); t; t = t->parent(), ++depth) {
    const Pose pose{t->localPosition(), t->localRotation(), t->localScale()};
    if (depth == madeFrom_.size()) {
      madeFrom_.push_back(pose);
      same = false;
    } else if (std::memcmp(&madeFrom_[depth], &pose, sizeof pose) != 0) {
      madeFrom_[depth] = pose;
      same = false;
    }
  }
  if (depth != madeFrom_.size()) {
    madeFrom_.resize(depth);
    same = false;
  }
  if (!same) world_ = transform()->localToWorldMatrix();
  return world_;
}

}  // namespace sf
