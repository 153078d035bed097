/*
 * Stores serialized navmeshes under a content hash, in a short in-memory list and in a single
 * file. A caller computes Key, tries Load and, on a miss, builds the mesh and hands it to Store.
 * Load tries memory before disk and copies a good disk result into memory, so the next request for
 * that key skips the file. All functions share one process-wide state, and Load and Store do
 * nothing until Enable has been called.
 */
#include "platform/nav/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/ContentHash.h"
#include "platform/store/KeyedFile.h"

namespace sf {

namespace {

constexpr char kFileMagic[8] = {'S', 'F', 'N', 'A', 'V', 'C', '1', '\0'};
constexpr uint64_t kKeySeed = 0x5346'4e41'5600'0001ull;  // bump when what goes into a build changes
constexpr size_t kMemoryLayouts = 4;                     // distinct geometries kept in memory
constexpr const char* kFileName = "navmesh.cache";

struct CacheState {
  bool enabled = false;
  std::string folder;
  std::list<std::pair<uint64_t, std::shared_ptr<const std::vector<uint8_t>>>> memory;  // newest first
};

// A function-local static is constructed on first use, so the cache also works when called during
// static initialisation.
CacheState& State() {
  static CacheState state;
  return state;
}

// Keeps one entry per key and drops from the back. With A, B, C, D held, adding E leaves E, A, B,
// C; adding C again instead leaves C, A, B, D. Load does not reorder on a memory hit, so age
// counts from the last Remember, not the last use.
void Remember(uint64_t key, std::shared_ptr<const std::vector<uint8_t>> bytes) {
  auto& memory = State().memory;
  for (auto it = memory.begin(); it != memory.end(); ++it)
    if (it->first == key) {
      memory.erase(it);
      break;
    }
  memory.emplace_front(key, std::move(bytes));
  while (memory.size() > kMemoryLayouts) memory.pop_back();
}

/// The mesh bytes of the cache file for `key`; nullptr when there is no usable file (why it is
/// unusable is logged, except for a file that is simply missing).
std::shared_ptr<std::vector<uint8_t>> ReadFile(const std::string& path, uint64_t key) {
  KeyedFile::Contents file = KeyedFile::Read(path, kFileMagic, key, kKeySeed, "navmesh cache");
  switch (file.state) {
    case KeyedFile::Contents::State::Missing:
      return nullptr;
    case KeyedFile::Contents::State::Stale:
      Debug::Log("Navigation: the navmesh cache holds other geometry or settings; building afresh.");
      return nullptr;
    case KeyedFile::Contents::State::Damaged:
      Debug::LogWarning("Navigation: the navmesh cache " + path + " is " + file.problem +
                        "; building the navmesh afresh and replacing it.");
      return nullptr;
    case KeyedFile::Contents::State::Ok:
      break;
  }
  return std::make_shared<std::vector<uint8_t>>(std::move(file.bytes));
}

// The file name does not depend on the key, so the folder holds one mesh at a time. A failed write
// is only logged; the copy in memory still serves this process.
void WriteFile(const std::string& folder, uint64_t key, const std::vector<uint8_t>& bytes) {
  const std::string path = folder + "/" + kFileName;
  std::string why;
  if (!KeyedFile::Write(path, kFileMagic, key, kKeySeed, bytes.data(), bytes.size(), why))
    Debug::LogWarning("Navigation: could not write the navmesh cache " + path + " (" + why +
                      "); the next start builds the navmesh again.");
}

}  // namespace

void NavMeshCache::Enable(const std::string& folder) {
  State().enabled = true;
  State().folder = folder;
}

void NavMeshCache::Disable() {
  // Clearing the folder as well makes FilePath return an empty string again.
  State().enabled = false;
  State().folder.clear();
  State().memory.clear();
}

bool NavMeshCache::Enabled() { return State().enabled; }

void NavMeshCache::ForgetMemory() { State().memory.clear(); }

std::string NavMeshCache::FilePath() {
  return State().folder.empty() ? std::string() : State().folder + "/" + kFileName;
}

// Each hash seeds the next, so settings, vertices and indices all affect the result, as does the
// order in which geometry was added. A new build setting must join this array, or changing it
// would still find the old mesh. Listing the values one by one also keeps struct padding out of
// the hash.
uint64_t NavMeshCache::Key(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  const NavMeshBuildSettings& s = settings;
  const float values[] = {s.agentRadius,   s.agentHeight,          s.agentMaxClimb,
                          s.agentMaxSlopeDegrees, s.cellSize,      s.cellHeight,
                          float(s.tileSize), s.regionMinSize,      s.regionMergeSize,
                          s.edgeMaxLength, s.edgeMaxError,         s.detailSampleDistance,
                          s.detailSampleMaxError};
  uint64_t h = ContentHash::Of(values, sizeof(values), kKeySeed);
  h = ContentHash::Of(source.Vertices().data(), source.Vertices().size() * sizeof(float), h);
  h = ContentHash::Of(source.Indices().data(), source.Indices().size() * sizeof(int), h);
  return h;
}

NavMeshCache::Hit NavMeshCache::Load(uint64_t key, NavMesh& mesh) {
  CacheState& st = State();
  if (!st.enabled) return Hit::None;
  for (const auto& [k, bytes] : st.memory) {
    if (k != key) continue;
    if (mesh.Load(*bytes)) return Hit::Memory;
    break;  // cannot happen for bytes this process saved; build afresh all the same
  }
  // An empty folder means the cache is in memory only.
  if (st.folder.empty()) return Hit::None;
  const std::string path = FilePath();
  std::shared_ptr<std::vector<uint8_t>> bytes = ReadFile(path, key);
  if (!bytes) return Hit::None;
  std::string why;
  // The file can match its key and still be refused by the mesh, which is then left empty for the
  // caller to build.
  if (!mesh.Load(*bytes, &why)) {
    Debug::LogWarning("Navigation: the navmesh cache " + path + " is damaged (" + why +
                      "); building the navmesh afresh and replacing it.");
    return Hit::None;
  }
  // Done only after the mesh accepted the bytes, so unusable file contents never enter the memory
  // list.
  Remember(key, std::move(bytes));
  return Hit::Disk;
}

void NavMeshCache::Store(uint64_t key, const NavMesh& mesh) {
  CacheState& st = State();
  if (!st.enabled || !mesh.IsBuilt()) return;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(mesh.Save());
  // Passes a copy of the pointer, not a move, because the same buffer is written to the file next.
  Remember(key, bytes);
  if (!st.folder.empty()) WriteFile(st.folder, key, *bytes);
}

}  // namespace sf
