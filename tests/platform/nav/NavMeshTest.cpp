#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/nav/NavMesh.h"

using namespace sf;

namespace {

// A 40 × 40 m floor (top at y = 0) with a 1 m thick, 10 m long wall across the middle.
NavMeshSource FloorWithWall() {
  NavMeshSource src;
  src.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
  src.AddBox({0, 1.5f, 0}, {0.5f, 1.5f, 5});
  return src;
}

class NavMeshTest : public ::testing::Test {
protected:
  void SetUp() override { Debug::SetEcho(false); }
};

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(FloorWithWall()));
  EXPECT_GT(mesh.TileCount(), 1);  // 40 m spans several 16 m tiles

  const NavPath path = mesh.FindPath({-5, 0, 1}, {5, 0, -1});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5.0f, 0.3f);
  EXPECT_NEAR(path.corners.back().x, 5.0f, 0.3f);
  EXPECT_NEAR(path.corners.back().y, 0.0f, 0.3f);
  // Round an end of the wall (|z| > 5 plus the agent's radius), never through it.
  bool rounded = false;
  for (const glm::vec3& c : path.corners) rounded |= std::abs(c.z) > 5.4f;
  EXPECT_TRUE(rounded);
  EXPECT_GT(path.Length(), 14.0f);
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) != (b.x < 0)) {  // the leg that crosses x = 0
      const float z = a.z + (b.z - a.z) * (-a.x) / (b.x - a.x);
      EXPECT_GT(std::abs(z), 5.4f);
    }
  }
}

TEST_F(NavMeshTest, NearestPointSnapsOntoTheWalkableSurface) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(FloorWithWall()));
  const auto above = mesh.NearestPoint({3, 1, 3});
  ASSERT_TRUE(above);
  EXPECT_NEAR(above->y, 0.0f, 0.3f);
  EXPECT_NEAR(above->x, 3.0f, 1e-3f);
  EXPECT_FALSE(mesh.NearestPoint({100, 0, 0}));
  EXPECT_FALSE(mesh.NearestPoint({3, 5, 3}, 2.0f));  // 5 m up is beyond 2 m
  // The top of the wall is too narrow for the agent; the nearest walkable point is beside it.
  const auto beside = mesh.NearestPoint({0, 0.5f, 0}, 3.0f);
  ASSERT_TRUE(beside);
  EXPECT_GT(std::abs(beside->x), 0.9f);
}

TEST_F(NavMeshTest, MeshesWoundEitherWayAreWalkable) {
  const std::vector<glm::vec3> quad = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  for (const std::vector<uint32_t>& tris :
       {std::vector<uint32_t>{0, 1, 2, 0, 2, 3}, std::vector<uint32_t>{0, 2, 1, 0, 3, 2}}) {
    NavMeshSource src;
    src.AddTriangles(quad, tris);
    NavMesh mesh;
    EXPECT_TRUE(mesh.Build(src));
    EXPECT_TRUE(mesh.NearestPoint({0, 0.5f, 0}));
  }
  // A closed box given as a mesh wound inside out still keeps its inside unwalkable.
  NavMeshSource box;
  box.AddBox({0, 2, 0}, {3, 2, 3});
  std::vector<glm::vec3> verts;
  for (size_t i = 0; i < box.Vertices().size(); i += 3)
    verts.emplace_back(box.Vertices()[i], box.Vertices()[i + 1], box.Vertices()[i + 2]);
  std::vector<uint32_t> inverted;
  for (size_t i = 0; i < box.Indices().size(); i += 3)
    inverted.insert(inverted.end(), {uint32_t(box.Indices()[i]), uint32_t(box.Indices()[i + 2]),
                                     uint32_t(box.Indices()[i + 1])});
  NavMeshSource src;
  src.AddTriangles(verts, inverted);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(src));
  const auto top = mesh.NearestPoint({0, 1.0f, 0}, 3.5f);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->y, 4.0f, 0.3f);  // the roof, not a floor inside
}

TEST_F(NavMeshTest, EmptyOrBadInputBuildsNothingAndSaysWhy) {
  Debug::ClearRecord();
  NavMesh mesh;
  EXPECT_FALSE(mesh.Build(NavMeshSource{}));
  EXPECT_FALSE(mesh.IsBuilt());
  EXPECT_TRUE(Debug::Contains("no static geometry"));
  EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
  EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}));

  NavMeshSource src;
  src.AddTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
  EXPECT_TRUE(src.Empty());
  EXPECT_TRUE(Debug::Contains("indices past its vertices"));

  NavMeshSource thin;  // a beam narrower than the agent: no walkable surface
  thin.AddBox({0, 0, 0}, {0.2f, 0.2f, 10});
  EXPECT_FALSE(mesh.Build(thin));
  EXPECT_TRUE(Debug::Contains("no walkable surface"));

  NavMeshBuildSettings bad;
  bad.cellSize = 0.0f;
  EXPECT_FALSE(mesh.Build(FloorWithWall(), bad));
  EXPECT_TRUE(Debug::Contains("positive agent radius"));
}

}  // namespace
