#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Debug.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PrimitiveDetail.h"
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
  for (int level = 0; level < PrimitiveDetail::kLevels; ++level)
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primitive " << static_cast<int>(c.primitive) << " level " << level);
    const MeshData m = PrimitiveMesh::Build(c.primitive, level);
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

// Every level of a round shape is a closed solid: welded by position, each edge of a triangle with
// area is met by exactly one other running the other way (no hole, no flipped face, no seam
// left open), and every vertex normal points away from the shape's axis.
TEST(PrimitiveMesh, RoundShapesAreClosedAtEveryLevelAndCoarserOnesAreSmaller) {
  struct Case {
    Primitive primitive;
    float axisHalf;  // half the length of the axis segment the surface keeps its distance from
  };
  const Case cases[] = {{Primitive::Sphere, 0.f}, {Primitive::Capsule, 0.5f}, {Primitive::Cylinder, 0.f}};
  for (const Case& c : cases) {
    size_t finer = 0;
    for (int level = 0; level < PrimitiveDetail::kLevels; ++level) {
      SCOPED_TRACE(testing::Message() << "primitive " << static_cast<int>(c.primitive) << " level " << level);
      const MeshData m = PrimitiveMesh::Build(c.primitive, level);
      std::map<std::tuple<long, long, long>, int> weld;
      std::vector<int> id(m.positions.size());
      for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 q = glm::round(m.positions[i] * 1e4f);
        id[i] = weld.try_emplace({std::lround(q.x), std::lround(q.y), std::lround(q.z)}, static_cast<int>(weld.size()))
                    .first->second;
        const glm::vec3 axis(0.f, std::clamp(m.positions[i].y, -c.axisHalf, c.axisHalf), 0.f);
        EXPECT_GT(glm::dot(m.normals[i], m.positions[i] - axis), 0.f) << "vertex " << i;
        EXPECT_NEAR(glm::length(m.normals[i]), 1.f, 1e-4f);
      }
      std::map<std::pair<int, int>, int> edges;  // directed edge -> times used
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const int v[3] = {id[m.indices[i]], id[m.indices[i + 1]], id[m.indices[i + 2]]};
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;  // a pole's sliver
        for (int e = 0; e < 3; ++e) ++edges[{v[e], v[(e + 1) % 3]}];
      }
      ASSERT_FALSE(edges.empty());
      for (const auto& [edge, uses] : edges) {
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second;
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "edge " << edge.first << "-" << edge.second;
      }
      if (level > 0) { EXPECT_LT(m.indices.size(), finer) << "fewer triangles than the finer level"; }
      finer = m.indices.size();
    }
  }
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
