#pragma once
// Geometry of the built-in shapes (sizes as described at Primitive in RenderFrame.h).
#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class PrimitiveMesh {
public:
  /// Triangles of the shape, front faces clockwise seen from outside. `Mesh` gives an empty mesh.
  /// The round shapes come in PrimitiveDetail's levels (0, the default, is the finest; others
  /// are clamped to the range); a box and a plane are the same at every level.
  static MeshData Build(Primitive primitive, int level = 0);
  /// Makes every triangle wind clockwise seen from the side its vertex normals point to.
  static void OrientTriangles(MeshData& mesh);
};

}  // namespace sf
