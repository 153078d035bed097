#pragma once
// Inside of NavMesh. Detour types live here; only nav .cpp files include this header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>

#include "platform/nav/NavMesh.h"

namespace sf {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

/// Polygon flag of everything walkable (the only kind the builder makes).
constexpr unsigned short kNavWalkFlag = 1;

struct NavMeshImpl {
  NavMeshBuildSettings settings;
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
  dtQueryFilter filter;
  uint32_t version = 0;
  int polygons = 0;
  int tiles = 0;

  /// Nearest polygon to `pos` within a box of these half sizes; 0 when none.
  dtPolyRef Nearest(const glm::vec3& pos, const glm::vec3& halfExtents, glm::vec3* onMesh) const;
};

}  // namespace sf
