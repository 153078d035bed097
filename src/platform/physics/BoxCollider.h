#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A box of `size` units (full edge lengths along the object's axes) around `center`.
class BoxCollider : public BehaviourOf<BoxCollider, Collider> {
public:
  Vec3 size{1.f};

  ShapeDesc Shape(const Vec3& scale) const override;
  std::array<float, 8> ShapeParams() const override;
};

}  // namespace sf
