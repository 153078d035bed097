#pragma once
// Makes its object visible as a shape (or a built mesh) of one colour, placed, turned and sized
// by the object's Transform. Drawn while enabled on an active object.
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
};

}  // namespace sf
