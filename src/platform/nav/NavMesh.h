#pragma once
// A navigation mesh: the walkable surface of a level for agents of one size, built from static
// triangles, with path and nearest-point queries. Units are metres; the world is Y-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavMeshSource.h"

namespace sf {

struct NavMeshImpl;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;            ///< Metres kept clear of walls.
  float agentHeight = 2.0f;            ///< Headroom needed, metres.
  float agentMaxClimb = 0.4f;          ///< Highest ledge walked up or down, metres.
  float agentMaxSlopeDegrees = 45.0f;  ///< Steeper surfaces are not walkable.
  float cellSize = 0.25f;              ///< Horizontal voxel size, metres; finer is slower.
  float cellHeight = 0.2f;             ///< Vertical voxel size, metres.
  int tileSize = 64;                   ///< Cells per tile side; big levels are built tile by tile.
  float regionMinSize = 8.0f;          ///< Islands smaller than this (cells, per side) are dropped.
  float regionMergeSize = 20.0f;       ///< Regions smaller than this (cells) are merged.
  float edgeMaxLength = 12.0f;         ///< Longest polygon edge along walls, metres.
  float edgeMaxError = 1.3f;           ///< How far an outline may stray from the voxels, cells.
  float detailSampleDistance = 6.0f;   ///< Height detail sampling, in cells.
  float detailSampleMaxError = 1.0f;   ///< Height detail error, in cell heights.
};

enum class NavPathStatus {
  Complete,  ///< Reaches the requested end.
  Partial,   ///< Ends at the reachable point nearest the requested end.
  Invalid,   ///< No mesh, or the start or end is not near the mesh.
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;  ///< Start, each turn, end (metres).
  float Length() const;            ///< Along the corners, metres.
};

class NavMesh {
public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds (or rebuilds) from the triangles. On failure the log says why, and the mesh is empty.
  bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
  void Clear();
  bool IsBuilt() const;
  int PolygonCount() const;
  int TileCount() const;
  /// Goes up by one on every build or clear, so agents can tell that their mesh changed.
  uint32_t Version() const;
  const NavMeshBuildSettings& Settings() const;

  /// The whole built mesh as bytes (settings, tile grid and every tile), for a cache. Empty when
  /// nothing is built. Only this build of the game reads them back.
  std::vector<uint8_t> Save() const;
  /// Replaces the mesh with one saved by Save(). Bytes that are cut short, of another format or
  /// inconsistent leave the mesh empty and return false with the reason in `error`.
  bool Load(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

  /// The point of the mesh nearest `position`, if one lies within `maxDistance` metres.
  std::optional<glm::vec3> NearestPoint(glm::vec3 position, float maxDistance = 2.0f) const;
  /// Shortest path over the mesh; the ends are first moved onto the mesh (within a few metres).
  NavPath FindPath(glm::vec3 from, glm::vec3 to) const;

  NavMeshImpl& Impl() const { return *impl_; }

private:
  std::unique_ptr<NavMeshImpl> impl_;
};

}  // namespace sf
