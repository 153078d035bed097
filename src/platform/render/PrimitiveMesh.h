#pragma once
// Geometry of the built-in shapes (sizes as described at Primitive in RenderFrame.h).
#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class PrimitiveMesh {
public:
  /// Triangles of the shape, front faces clockwise seen from outside. `Mesh` gives an empty mesh.
  static MeshData Build(Primitive primitive);
  /// Makes every triangle wind clockwise seen from the side its vertex normals point to.
  static void OrientTriangles(MeshData& mesh);
};

}  // namespace sf
