#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PrimitiveMesh.h"

namespace sf {
namespace {

TEST(PrimitiveMesh, ShapesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    Primitive primitive;
    glm::vec3 halfExtent;  // of the bounding box
  };
  const Case cases[] = {
      {Primitive::Box, {0.5f, 0.5f, 0.5f}},      {Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
      {Primitive::Cylinder, {0.5f, 1.f, 0.5f}},  {Primitive::Capsule, {0.5f, 1.f, 0.5f}},
      {Primitive::Plane, {5.f, 0.f, 5.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.primitive));
    const MeshData m = PrimitiveMesh::Build(c.primitive);
    ASSERT_TRUE(m.IsValid());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(hi[k], c.halfExtent[k], 1e-4f);
      EXPECT_NEAR(lo[k], -c.halfExtent[k], 1e-4f);
    }
    // Every non-degenerate triangle winds clockwise seen from outside: its cross product points
    // away from the shape's centre (the plane: up).
    int faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      d = m.positions[m.indices[i + 2]];
      const glm::vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-7f) continue;
      const glm::vec3 outward = c.primitive == Primitive::Plane ? glm::vec3(0, 1, 0) : (a + b + d) / 3.f;
      EXPECT_GT(glm::dot(n, outward), 0.f) << "triangle " << i / 3;
      ++faces;
    }
    EXPECT_GT(faces, 0);
  }
  EXPECT_TRUE(PrimitiveMesh::Build(Primitive::Mesh).positions.empty());
}

TEST(MeshLibrary, StoresMeshesByIdAndRejectsBrokenOnes) {
  Debug::SetEcho(false);
  Debug::ClearRecord();
  MeshLibrary::Clear();
  const int box = MeshLibrary::Add(PrimitiveMesh::Build(Primitive::Box));
  MeshData broken = PrimitiveMesh::Build(Primitive::Box);
  broken.indices.push_back(9999);  // out of range
  const int bad = MeshLibrary::Add(broken);
  EXPECT_NE(box, bad);
  EXPECT_EQ(MeshLibrary::Find(box)->indices.size(), 36u);
  ASSERT_NE(MeshLibrary::Find(bad), nullptr);
  EXPECT_TRUE(MeshLibrary::Find(bad)->indices.empty()) << "a broken mesh is kept empty, never drawn as is";
  EXPECT_EQ(Debug::Count("MeshLibrary"), 1);

  const uint32_t before = MeshLibrary::Revision(box);
  MeshLibrary::Replace(box, PrimitiveMesh::Build(Primitive::Sphere));
  const uint32_t replaced = MeshLibrary::Revision(box);
  EXPECT_NE(replaced, before);
  // After a clear the same id holds another mesh: its stamp must not match any earlier one.
  MeshLibrary::Clear();
  EXPECT_EQ(MeshLibrary::Add(PrimitiveMesh::Build(Primitive::Box)), box);
  EXPECT_NE(MeshLibrary::Revision(box), before);
  EXPECT_NE(MeshLibrary::Revision(box), replaced);
  MeshLibrary::Replace(42, PrimitiveMesh::Build(Primitive::Box));
  EXPECT_EQ(MeshLibrary::Find(42), nullptr);
  EXPECT_EQ(Debug::Count("no mesh with id 42"), 1);
  MeshLibrary::Clear();
}

}  // namespace
}  // namespace sf
