#pragma once
// Makes its object visible as a shape (or a built mesh) of one colour, placed, turned and sized
// by the object's Transform. Drawn while enabled on an active object.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class MeshRenderer : public BehaviourOf<MeshRenderer> {
public:
  Primitive primitive = Primitive::Box;
  int meshId = -1;            ///< MeshLibrary id, when primitive is Mesh
  Vec4 color{1.f};            ///< RGBA 0..1; alpha below 1 is see-through
  bool castShadows = true;

  /// The instance the renderer draws for this object.
  MeshInstance ToInstance() const;

private:
  /// One transform's own placement, as its world matrix is made from it.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  /// The object's local-to-world matrix. Most of a city never moves, so the matrix is kept with
  /// the poses of the transforms it was made from (the object's, then its parents' up to the
  /// root) and made again only when one of them differs.
  const Mat4& WorldMatrix() const;

  mutable std::vector<Pose> madeFrom_;  ///< the object's pose first, then its parents'
  mutable Mat4 world_{1.f};             ///< localToWorldMatrix() of those poses
};

}  // namespace sf
