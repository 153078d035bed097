/*
 * Keeps meshes in one static list where an id is the index, so entries are replaced in place. Add
 * and Replace empty an invalid mesh, then stamp the entry from one shared counter. Find and
 * Revision read the same entry, letting a caller compare stamps before using the mesh again.
 */
#include "platform/render/MeshLibrary.h"

#include <string>

#include "platform/core/Debug.h"

namespace sf {

std::vector<MeshLibrary::Entry>& MeshLibrary::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

int MeshLibrary::Add(MeshData mesh) {
  auto& entries = Entries();
  const int id = static_cast<int>(entries.size());
  if (!mesh.IsValid()) {
    Debug::LogError("MeshLibrary: mesh " + std::to_string(id) +
                    " has no triangles or bad indices/normals; it will draw nothing. "
                    "Check the builder that made it.");
    mesh = {};
  }
  // The first stamp is 1, which leaves 0 to mean an unknown id.
  entries.push_back({std::move(mesh), ++lastStamp_});
  return id;
}

void MeshLibrary::Replace(int id, MeshData mesh) {
  auto& entries = Entries();
  if (id < 0 || id >= static_cast<int>(entries.size())) {
    Debug::LogWarning("MeshLibrary: no mesh with id " + std::to_string(id) + " to replace; add it first.");
    return;
  }
  if (!mesh.IsValid()) {
    Debug::LogError("MeshLibrary: replacement for mesh " + std::to_string(id) +
                    " has no triangles or bad indices/normals; it will draw nothing.");
    mesh = {};
  }
  entries[id].mesh = std::move(mesh);
  entries[id].revision = ++lastStamp_;
}

const MeshData* MeshLibrary::Find(int id) {
  auto& entries = Entries();
  if (id < 0 || id >= static_cast<int>(entries.size())) return nullptr;
  // Points into the vector: use it before the next Add or Clear, which can invalidate it.
  return &entries[id].mesh;
}

uint32_t MeshLibrary::Revision(int id) {
  auto& entries = Entries();
  if (id < 0 || id >= static_cast<int>(entries.size())) return 0;
  return entries[id].revision;
}

int MeshLibrary::Count() { return static_cast<int>(Entries().size()); }

// lastStamp_ is not reset: after stamps 1 and 2, a new id 0 gets 3.
void MeshLibrary::Clear() { Entries().clear(); }

}  // namespace sf
