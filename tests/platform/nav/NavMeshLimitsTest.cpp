// A level far larger than a navmesh can hold is refused with one line instead of overflowing the
// grid arithmetic or building for minutes.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSource.h"

namespace {

using sf::Debug;
using sf::LogLevel;

TEST(NavMeshLimitsTest, HugeLevelIsRefusedWithOneLine) {
  Debug::SetEcho(false);
  for (float half : {2.0e5f, 3.0e9f, 1.0e30f}) {
    SCOPED_TRACE(half);
    Debug::ClearRecord();
    sf::NavMeshSource src;
    src.AddBox({0, -0.5f, 0}, {half, 0.5f, half});
    sf::NavMesh mesh;
    EXPECT_FALSE(mesh.Build(src));
    EXPECT_EQ(mesh.TileCount(), 0);
    EXPECT_EQ(Debug::Count("navmesh tiles, more than fit"), 1);
  }
}

}  // namespace
