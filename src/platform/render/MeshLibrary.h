#pragma once
// Small meshes built in code (a ramp, a road piece, a robot's visor) that mesh instances refer to by
// id. Main thread only. A renderer keeps its copy on the GPU and re-uploads when a mesh's revision
// changes.
#include <cstdint>
#include <vector>

#include "platform/render/MeshData.h"

namespace sf {

class MeshLibrary {
public:
  /// Stores the mesh and returns its id (0, 1, 2, ...). An invalid mesh is logged and stored empty,
  /// so the id is still usable and draws nothing.
  static int Add(MeshData mesh);
  /// Replaces a stored mesh and bumps its revision. Unknown ids are logged and ignored.
  static void Replace(int id, MeshData mesh);
  /// The stored mesh, or nullptr for an unknown id.
  static const MeshData* Find(int id);
  /// A stamp that changes whenever the mesh under this id changes, also across Clear() (stamps
  /// never repeat within a run, so a renderer's cached copy can never be mistaken for current);
  /// 0 for an unknown id.
  static uint32_t Revision(int id);
  /// Number of ids handed out.
  static int Count();
  /// Forgets every mesh (a new world, tests).
  static void Clear();

private:
  struct Entry {
    MeshData mesh;
    uint32_t revision = 0;
  };
  static std::vector<Entry>& Entries();
  static inline uint32_t lastStamp_ = 0;
};

}  // namespace sf
