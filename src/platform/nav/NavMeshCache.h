#pragma once
// Keeps built navmeshes so that a level whose static geometry has not changed does not pay for a
// new build: in memory for the rest of the process (Next, Replay, a new level in the same city),
// and in one file of a folder (the data folder's "navmesh.cache") for the next start.
//
// A mesh is filed under a key: a hash of the source triangles and of every build setting, so any
// change to the city or to the agent size misses the cache and builds afresh. The file carries
// its key and a checksum of its contents; a file that is stale is replaced after the next build,
// one that is damaged or unreadable is logged once and replaced the same way.
//
// Off until Enable() is called (the game does at start; tests and tools that build meshes from
// scratch leave it off).
#include <cstdint>
#include <string>

#include "platform/nav/NavMesh.h"

namespace sf {

class NavMeshCache {
public:
  /// Where a mesh came from.
  enum class Hit { None, Memory, Disk };

  /// Turns caching on: in memory, and on disk in `folder` when it is not empty.
  static void Enable(const std::string& folder);
  /// Turns caching off and forgets what memory held.
  static void Disable();
  static bool Enabled();
  /// Forgets the meshes kept in memory (the disk file stays): the next load reads the disk.
  static void ForgetMemory();
  /// The cache file, "" when there is none.
  static std::string FilePath();

  /// The key of building `source` with `settings`.
  static uint64_t Key(const NavMeshSource& source, const NavMeshBuildSettings& settings);
  /// Fills `mesh` with the mesh kept under `key`, from memory or else the disk. None when the
  /// cache is off or holds no usable mesh for the key (a damaged file is logged).
  static Hit Load(uint64_t key, NavMesh& mesh);
  /// Keeps `mesh` (just built) under `key`, in memory and in the file.
  static void Store(uint64_t key, const NavMesh& mesh);
};

}  // namespace sf
