/*
 * Turns level triangles into a tiled Detour navmesh, answers nearest-point and path queries on it,
 * and saves and restores it as bytes. Build sorts the triangles into square tiles, runs Recast
 * over them on several threads through BuildTile, then adds the packed tiles to one mesh in index
 * order. Build and Load both call Clear first, assemble the new mesh and query in locals, and move
 * them into impl_ only once everything has succeeded, so a failure leaves the object unbuilt.
 * NearestPoint and FindPath share the query and filter in impl_. The version counter moves on each
 * Clear and again on success, so it should be compared for change, not counted as builds.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/nav/NavMeshImpl.h"

namespace sf {

namespace {

// One limit for three things: the search nodes given to the query, the polygons in a found path,
// and the corners returned. A route that outgrows it comes back partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kVertsPerPoly = 6;

// Passes Recast's errors and warnings on to Debug and drops its progress messages. Each worker in
// Build owns one, so doLog runs on whichever thread is building the tile.
class BuildContext : public rcContext {
protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "Navigation: " + std::string(msg, size_t(std::max(0, len)));
    if (category == RC_LOG_ERROR) Debug::LogError(text);
    else if (category == RC_LOG_WARNING) Debug::LogWarning(text);
  }
};

// The stages of one tile's build, freed together.
struct TileStages {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Lets BuildTile return from any stage without cleaning up by hand: stages not reached are still
  // null and are skipped. The struct owns raw pointers, so a copy would free them twice.
  ~TileStages() {
    if (solid) rcFreeHeightField(solid);
    if (compact) rcFreeCompactHeightfield(compact);
    if (contours) rcFreeContourSet(contours);
    if (poly) rcFreePolyMesh(poly);
    if (detail) rcFreePolyMeshDetail(detail);
  }
};

// Smallest power of two that is not below v: 10 gives 16, 16 stays 16, and 0 or 1 gives 1.
unsigned int NextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down: 10 gives 3, since 8 fits and 16 does not. Build passes a power of two, for which
// the result is exact.
unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while ((1u << (r + 1)) <= v) ++r;
  return r;
}

// Also refuses NaN and infinity, which would otherwise reach the divisions that size the voxel
// grid.
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

// Builds one tile. Returns false on a build error; an empty tile gives true with no data.
bool BuildTile(BuildContext& ctx, const rcConfig& tileConfig, const NavMeshSource& source,
               const std::vector<int>& tris, int tx, int ty, const NavMeshBuildSettings& s,
               unsigned char** data, int* size) {
  *data = nullptr;
  *size = 0;
  // A tile that no triangle reaches is a normal result, not an error; Build sees the null data and
  // skips it.
  if (tris.empty()) return true;
  rcConfig cfg = tileConfig;
  TileStages st;
  st.solid = rcAllocHeightfield();
  if (!st.solid || !rcCreateHeightfield(&ctx, *st.solid, cfg.width, cfg.height, cfg.bmin,
                                        cfg.bmax, cfg.cs, cfg.ch))
    return false;
  const int nt = int(tris.size() / 3);
  // Every triangle starts as unwalkable because rcMarkWalkableTriangles only writes the ones whose
  // slope is gentle enough.
  std::vector<unsigned char> areas(size_t(nt), RC_NULL_AREA);
  const float* verts = source.Vertices().data();
  const int nv = int(source.Vertices().size() / 3);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *st.solid,
                            cfg.walkableClimb))
    return false;
  // The order matters: this pass makes low obstacles such as kerbs walkable again, and the ledge
  // and headroom passes must come after it so that they can still reject those spans.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.solid);

  st.compact = rcAllocCompactHeightfield();
  if (!st.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                *st.solid, *st.compact))
    return false;
  // Pulls the walkable area in from walls and drops by the agent's radius, so that later queries
  // can treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.compact)) return false;
  // rcBuildRegions grows its regions from these distances, so the field has to exist first.
  if (!rcBuildDistanceField(&ctx, *st.compact)) return false;
  if (!rcBuildRegions(&ctx, *st.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return false;
  st.contours = rcAllocContourSet();
  if (!st.contours || !rcBuildContours(&ctx, *st.compact, cfg.maxSimplificationError,
                                       cfg.maxEdgeLen, *st.contours))
    return false;
  if (st.contours->nconts == 0) return true;
  st.poly = rcAllocPolyMesh();
  if (!st.poly || !rcBuildPolyMesh(&ctx, *st.contours, cfg.maxVertsPerPoly, *st.poly))
    return false;
  st.detail = rcAllocPolyMeshDetail();
  if (!st.detail || !rcBuildPolyMeshDetail(&ctx, *st.poly, *st.compact, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *st.detail))
    return false;
  if (st.poly->npolys == 0) return true;
  // Polygons store vertex indices in 16 bits and 0xffff is reserved, so a tile this dense cannot
  // be packed.
  if (st.poly->nverts >= 0xffff) {
    Debug::LogError("Navigation: a navmesh tile has too many vertices; lower tileSize.");
    return false;
  }
  // The filter set in the NavMesh constructor accepts only polygons carrying kNavWalkFlag, so a
  // polygon left at 0 exists in the mesh but no query will find or cross it.
  for (int i = 0; i < st.poly->npolys; ++i)
    st.poly->flags[i] = st.poly->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;

  dtNavMeshCreateParams p;
  // Zeroing also states that there are no off-mesh connections, as their count and pointers are
  // not set below.
  std::memset(&p, 0, sizeof(p));
  p.verts = st.poly->verts;
  p.vertCount = st.poly->nverts;
  p.polys = st.poly->polys;
  p.polyAreas = st.poly->areas;
  p.polyFlags = st.poly->flags;
  p.polyCount = st.poly->npolys;
  p.nvp = st.poly->nvp;
  p.detailMeshes = st.detail->meshes;
  p.detailVerts = st.detail->verts;
  p.detailVertsCount = st.detail->nverts;
  p.detailTris = st.detail->tris;
  p.detailTriCount = st.detail->ntris;
  // These three are in metres, taken from the settings, whereas the cfg fields of the same names
  // are counted in cells.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // The bounds come from the poly mesh and not from cfg, because Recast has already taken the
  // border off them; cfg.bmin would shift the tile by the border's width.
  rcVcopy(p.bmin, st.poly->bmin);
  rcVcopy(p.bmax, st.poly->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  // Copies everything into one new buffer from dtAlloc, so the result outlives the stages in st.
  // The caller owns it and must release it with dtFree or hand it to a mesh.
  if (!dtCreateNavMeshData(&p, data, size)) {
    Debug::LogError("Navigation: could not pack a navmesh tile.");
    return false;
  }
  return true;
}

}  // namespace

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. No corners
// or a single one gives 0.
float NavPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
  return total;
}

// Looks in a box around pos and returns 0 when there is no query, the search fails or nothing lies
// in the box. onMesh is written only on a hit, so callers must test the result before reading it.
dtPolyRef NavMeshImpl::Nearest(const glm::vec3& pos, const glm::vec3& halfExtents,
                               glm::vec3* onMesh) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  float nearest[3] = {pos.x, pos.y, pos.z};
  const float p[3] = {pos.x, pos.y, pos.z};
  const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  if (dtStatusFailed(query->findNearestPoly(p, e, &filter, &ref, nearest))) return 0;
  if (ref && onMesh) *onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

NavMesh::NavMesh() : impl_(std::make_unique<NavMeshImpl>()) {
  impl_->filter.setIncludeFlags(kNavWalkFlag);
  impl_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
  // The query keeps a raw pointer to the mesh, so it goes first.
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->polygons = 0;
  impl_->tiles = 0;
  ++impl_->version;
}

bool NavMesh::IsBuilt() const { return impl_->mesh != nullptr; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
int NavMesh::TileCount() const { return impl_->tiles; }
uint32_t NavMesh::Version() const { return impl_->version; }
const NavMeshBuildSettings& NavMesh::Settings() const { return impl_->settings; }

bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  Clear();
  NavMeshBuildSettings s = settings;
  // The climb may be zero, unlike the others. Writing the test as a negated >= makes NaN fail too.
  // A refusal here leaves the previously stored settings in place.
  if (!Positive(s.agentRadius) || !Positive(s.agentHeight) || !Positive(s.cellSize) ||
      !Positive(s.cellHeight) || !(s.agentMaxClimb >= 0.0f)) {
    Debug::LogError("Navigation: navmesh settings need a positive agent radius, agent height, "
                    "cell size and cell height; no navmesh was built.");
    return false;
  }
  s.tileSize = std::clamp(s.tileSize, 16, 1024);
  // Staying below 90 degrees keeps vertical walls from counting as ground.
  s.agentMaxSlopeDegrees = std::clamp(s.agentMaxSlopeDegrees, 0.0f, 89.0f);
  impl_->settings = s;
  if (source.Empty()) {
    Debug::LogWarning("Navigation: no static geometry to build a navmesh from; agents will "
                      "stand still until one is built.");
    return false;
  }

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
  // Rounding always goes against the agent: height and radius up, climb down. With cells of 0.25
  // m, a height of 1.8 becomes 8 cells (7.2 up), a climb of 0.4 becomes 1 (1.6 down) and a radius
  // of 0.6 becomes 3 (2.4 up).
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells, while Recast wants an area: a size of 8
  // becomes 64 cells.
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  // A distance of 0 turns off height sampling inside polygons. Otherwise the setting is in cells:
  // 6 with a cell of 0.25 m samples every 1.5 m.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  cfg.tileSize = s.tileSize;
  // Each tile is built with a margin of its neighbours' ground, so that erosion and regions come
  // out right at its edge and adjoining tiles meet. A radius of 3 cells gives a border of 6, and a
  // tileSize of 64 a grid 76 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;

  const glm::vec3 bmin = source.BoundsMin() - glm::vec3(0.0f, cfg.ch, 0.0f);
  const glm::vec3 bmax = source.BoundsMax() + glm::vec3(0.0f, s.agentHeight, 0.0f);
  const float bminA[3] = {bmin.x, bmin.y, bmin.z}, bmaxA[3] = {bmax.x, bmax.y, bmax.z};
  // Count the tiles in double first: the grid of a huge level does not fit in an int, and Recast's
  // own grid size would overflow before the tile limit below could refuse it.
  constexpr double kMaxTiles = double(1u << 14);
  const double cellsX = std::ceil(double(bmax.x - bmin.x) / cfg.cs);
  const double cellsZ = std::ceil(double(bmax.z - bmin.z) / cfg.cs);
  const double tilesWanted = std::max(1.0, std::ceil(cellsX / cfg.tileSize)) * std::max(1.0, std::ceil(cellsZ / cfg.tileSize));
  if (!(tilesWanted <= kMaxTiles)) {
    // The cap keeps the value within what llround can return, even for an infinite count.
    Debug::LogError("Navigation: the level needs " + std::to_string(std::llround(std::min(tilesWanted, 1e18))) +
                    " navmesh tiles, more than fit; raise cellSize or tileSize.");
    return false;
  }
  int gw = 0, gh = 0;
  rcCalcGridSize(bminA, bmaxA, cfg.cs, &gw, &gh);
  // Division rounded up: 130 cells with a tileSize of 64 give (130 + 63) / 64 = 3 tiles.
  const int tilesX = std::max(1, (gw + cfg.tileSize - 1) / cfg.tileSize);
  const int tilesZ = std::max(1, (gh + cfg.tileSize - 1) / cfg.tileSize);
  const unsigned int tileBits = std::min(Log2(NextPow2(unsigned(tilesX * tilesZ))), 14u);
  if (unsigned(tilesX * tilesZ) > (1u << tileBits)) {
    Debug::LogError("Navigation: the level needs " + std::to_string(tilesX * tilesZ) +
                    " navmesh tiles, more than fit; raise cellSize or tileSize.");
    return false;
  }
  // Tile and polygon indices share 22 bits of a 32-bit dtPolyRef; Detour needs the other 10 for
  // its salt and refuses to initialise with fewer. Ten tiles round up to 16, so 4 bits go to tiles
  // and 18 are left, or 262,144 polygons per tile.
  const unsigned int polyBits = 22 - tileBits;
  const float tileWidth = float(cfg.tileSize) * cfg.cs;

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  rcVcopy(params.orig, bminA);
  params.tileWidth = tileWidth;
  params.tileHeight = tileWidth;
  params.maxTiles = int(1u << tileBits);
  params.maxPolys = int(1u << polyBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    Debug::LogError("Navigation: could not set up the navmesh.");
    return false;
  }

  // Hand each tile only the triangles that reach into it (with its border).
  const std::vector<float>& v = source.Vertices();
  const std::vector<int>& idx = source.Indices();
  const float border = float(cfg.borderSize) * cfg.cs;
  std::vector<std::vector<int>> buckets(size_t(tilesX * tilesZ));
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    float mnx = v[size_t(idx[t]) * 3], mxx = mnx, mnz = v[size_t(idx[t]) * 3 + 2], mxz = mnz;
    for (int k = 1; k < 3; ++k) {
      const size_t i = size_t(idx[t + size_t(k)]) * 3;
      mnx = std::min(mnx, v[i]);
      mxx = std::max(mxx, v[i]);
      mnz = std::min(mnz, v[i + 2]);
      mxz = std::max(mxz, v[i + 2]);
    }
    // Widening by the border puts a triangle in neighbouring tiles that it does not itself touch.
    // With 16 m tiles and a 1.5 m border, one spanning x 14.8 to 15 from the origin goes to tile 0
    // and also to tile 1, as 16.5 / 16 rounds down to 1. Clamping keeps triangles at the rim of
    // the level inside the grid.
    const int x0 = std::clamp(int(std::floor((mnx - border - bmin.x) / tileWidth)), 0, tilesX - 1);
    const int x1 = std::clamp(int(std::floor((mxx + border - bmin.x) / tileWidth)), 0, tilesX - 1);
    const int z0 = std::clamp(int(std::floor((mnz - border - bmin.z) / tileWidth)), 0, tilesZ - 1);
    const int z1 = std::clamp(int(std::floor((mxz + border - bmin.z) / tileWidth)), 0, tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        std::vector<int>& b = buckets[size_t(z * tilesX + x)];
        b.insert(b.end(), {idx[t], idx[t + 1], idx[t + 2]});
      }
  }

  // Tiles are independent: build them on a few threads, then add them in a fixed order so that
  // the mesh is the same every time.
  struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    bool failed = false;
  };
  const int tileCount = tilesX * tilesZ;
  std::vector<TileResult> results(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  auto worker = [&] {
    BuildContext ctx;
    // The atomic counter gives each index to exactly one thread, and each thread writes only its
    // own slot of results, which is never resized meanwhile, so no lock is needed. The source and
    // buckets are only read.
    for (int i = next++; i < tileCount; i = next++) {
      const int x = i % tilesX, z = i / tilesX;
      rcConfig tc = cfg;
      tc.bmin[0] = bmin.x + float(x) * tileWidth - border;
      tc.bmin[1] = bmin.y;
      tc.bmin[2] = bmin.z + float(z) * tileWidth - border;
      tc.bmax[0] = bmin.x + float(x + 1) * tileWidth + border;
      tc.bmax[1] = bmax.y;
      tc.bmax[2] = bmin.z + float(z + 1) * tileWidth + border;
      TileResult& r = results[size_t(i)];
      r.failed = !BuildTile(ctx, tc, source, buckets[size_t(i)], x, z, s, &r.data, &r.size);
    }
  };
  // Allows about one thread per four tiles, at most eight: 20 tiles on a 16-thread machine use 5,
  // four from the pool plus the calling one. An unknown hardware count, reported as 0, becomes 1.
  const int threads =
      std::clamp(int(std::thread::hardware_concurrency()), 1, std::min(8, std::max(1, tileCount / 4)));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();

  int tiles = 0, polygons = 0;
  for (int i = 0; i < tileCount; ++i) {
    TileResult& r = results[size_t(i)];
    // A failed tile leaves a hole but does not stop the build, which can still return true.
    if (r.failed) {
      Debug::LogError("Navigation: building navmesh tile (" + std::to_string(i % tilesX) + ", " +
                      std::to_string(i / tilesX) + ") failed; that part of the level has no navmesh.");
      continue;
    }
    if (!r.data) continue;
    // Read before addTile, while the buffer is surely still ours.
    const int tilePolys = reinterpret_cast<const dtMeshHeader*>(r.data)->polyCount;
    // With DT_TILE_FREE_DATA the mesh owns the buffer once it is added. On failure it stays with
    // the caller, hence the dtFree below.
    if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(r.data);
      Debug::LogError("Navigation: could not add a navmesh tile.");
      continue;
    }
    ++tiles;
    polygons += tilePolys;
  }
  if (polygons == 0) {
    Debug::LogWarning("Navigation: the level has no walkable surface for agents of radius " +
                      std::to_string(s.agentRadius) + " m; no navmesh was built.");
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxPathPolys))) {
    Debug::LogError("Navigation: could not set up navmesh queries.");
    return false;
  }
  // Moving the unique_ptr does not move the mesh itself, so the pointer the query was given stays
  // valid.
  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  impl_->tiles = tiles;
  impl_->polygons = polygons;
  ++impl_->version;
  return true;
}

namespace {

constexpr char kSaveMagic[8] = {'S', 'F', 'N', 'A', 'V', 'M', '1', '\0'};

// Writes the value's bytes as they lie in memory, so T must be trivially copyable and the format
// follows this build's layout and byte order. An array goes in whole: kSaveMagic takes 8 bytes
// with its final zero.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

/// Reads plain values off a byte span, refusing to run past its end.
struct ByteReader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  template <class T>
  bool Get(T& value) {
    // Subtracting instead of adding avoids overflow, and relies on at never passing the end. Load
    // advances at by hand for tile data and checks the size first to keep that true.
    if (bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

/// The size Detour's tile packer gives a tile with this header; a tile whose stored size differs
/// is damaged, and its counts must not be trusted to index into it.
size_t TileSizeOf(const dtMeshHeader& h) {
  // Each section of a tile is padded to four bytes on its own, so 13 becomes 16 and 12 stays 12.
  // The sections must therefore be rounded one by one, not as a sum.
  auto align4 = [](size_t n) { return (n + 3) & ~size_t(3); };
  const auto count = [](int n) { return size_t(std::max(0, n)); };
  return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * count(h.vertCount)) +
         align4(sizeof(dtPoly) * count(h.polyCount)) + align4(sizeof(dtLink) * count(h.maxLinkCount)) +
         align4(sizeof(dtPolyDetail) * count(h.detailMeshCount)) +
         align4(sizeof(float) * 3 * count(h.detailVertCount)) +
         align4(sizeof(unsigned char) * 4 * count(h.detailTriCount)) +
         align4(sizeof(dtBVNode) * count(h.bvNodeCount)) +
         align4(sizeof(dtOffMeshConnection) * count(h.offMeshConCount));
}

}  // namespace

// Writes magic, Detour version, grid parameters, settings, polygon count and tile count, then each
// tile as its size and bytes. Load reads in exactly this order, so the two must change together.
// An unbuilt mesh gives an empty vector.
std::vector<uint8_t> NavMesh::Save() const {
  std::vector<uint8_t> out;
  if (!impl_->mesh) return out;
  const dtNavMesh& mesh = *impl_->mesh;
  std::vector<const dtMeshTile*> tiles;
  // Only a reservation: 64 covers the magic and the three counts, 20 bytes in all.
  size_t total = 64 + sizeof(dtNavMeshParams) + sizeof(NavMeshBuildSettings);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    // The grid has a power-of-two number of slots, and tiles with no walkable ground were not
    // added, so unused slots are expected.
    if (!t || !t->header || t->dataSize <= 0) continue;
    tiles.push_back(t);
    total += sizeof(int32_t) + size_t(t->dataSize);
  }
  out.reserve(total);
  Put(out, kSaveMagic);
  Put(out, int32_t(DT_NAVMESH_VERSION));
  Put(out, *mesh.getParams());
  Put(out, impl_->settings);
  Put(out, int32_t(impl_->polygons));
  Put(out, int32_t(tiles.size()));
  for (const dtMeshTile* t : tiles) {
    Put(out, int32_t(t->dataSize));
    out.insert(out.end(), t->data, t->data + t->dataSize);
  }
  return out;
}

// Reads what Save wrote and returns false at the first mismatch, with the reason in error if one
// was given. The old mesh is gone by then, as Clear runs first.
bool NavMesh::Load(const std::vector<uint8_t>& bytes, std::string* error) {
  Clear();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  ByteReader in{bytes};
  char magic[sizeof(kSaveMagic)];
  int32_t version = 0, polygons = 0, tileCount = 0;
  dtNavMeshParams params;
  NavMeshBuildSettings settings;
  if (!in.Get(magic) || std::memcmp(magic, kSaveMagic, sizeof(magic)) != 0 || !in.Get(version))
    return fail("not a saved navmesh");
  if (version != DT_NAVMESH_VERSION) return fail("saved by another navmesh version");
  if (!in.Get(params) || !in.Get(settings) || !in.Get(polygons) || !in.Get(tileCount))
    return fail("cut short");
  // The upper limit is the same 16,384 tiles that Build allows. The negated comparisons also turn
  // away a NaN tile width or height.
  if (params.maxTiles <= 0 || params.maxTiles > (1 << 14) || tileCount < 0 ||
      tileCount > params.maxTiles || !(params.tileWidth > 0.0f) || !(params.tileHeight > 0.0f))
    return fail("its tile grid is out of range");

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return fail("its tile grid cannot be set up");
  int counted = 0;
  for (int i = 0; i < tileCount; ++i) {
    int32_t size = 0;
    if (!in.Get(size) || size < int32_t(sizeof(dtMeshHeader)) || bytes.size() - in.at < size_t(size))
      return fail("cut short in tile " + std::to_string(i));
    dtMeshHeader header;
    // Copied out because the tile may start at any offset in bytes, where reading a dtMeshHeader
    // in place could be misaligned.
    std::memcpy(&header, bytes.data() + in.at, sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
        TileSizeOf(header) != size_t(size))
      return fail("tile " + std::to_string(i) + " is damaged");
    // The mesh frees its tiles with dtFree and writes links into them, so each needs its own
    // dtAlloc buffer and cannot point into bytes.
    auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
    if (!data) return fail("out of memory");
    std::memcpy(data, bytes.data() + in.at, size_t(size));
    in.at += size_t(size);
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return fail("tile " + std::to_string(i) + " does not fit its grid");
    }
    counted += header.polyCount;
  }
  // Refuses leftover bytes, a polygon total that differs from the saved one, and a file with no
  // tiles, which Save does not produce because Build never keeps an empty mesh.
  if (in.at != bytes.size() || counted != polygons || tileCount == 0)
    return fail("its tiles do not add up");
  std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxPathPolys)))
    return fail("navmesh queries cannot be set up");
  impl_->settings = settings;
  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  impl_->tiles = tileCount;
  impl_->polygons = polygons;
  ++impl_->version;
  return true;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 position, float maxDistance) const {
  if (!IsBuilt() || !(maxDistance > 0.0f)) return std::nullopt;
  glm::vec3 onMesh;
  if (!impl_->Nearest(position, glm::vec3(maxDistance), &onMesh)) return std::nullopt;
  // Nearest searches a box, so its hit can lie beyond the radius: with maxDistance 2, a point off
  // by 1.5 in both x and z is in the box but 2.12 away.
  if (glm::length(onMesh - position) > maxDistance) return std::nullopt;
  return onMesh;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls it straight
// into corners, so the path starts and ends at the snapped points. Each early return gives a path
// without corners. The search uses node storage inside the shared query, so calls on one NavMesh
// must not overlap even though this is const.
NavPath NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
  NavPath path;
  if (!IsBuilt()) return path;
  const NavMeshBuildSettings& s = impl_->settings;
  // How far an end may be from the mesh, growing with the agent: radius 0.6 and height 1.8 give
  // 2.4 m sideways (4 × 0.6) and 4 m up or down, as 3.6 is under the minimum.
  const glm::vec3 reach(std::max(2.0f, s.agentRadius * 4.0f), std::max(4.0f, s.agentHeight * 2.0f),
                        std::max(2.0f, s.agentRadius * 4.0f));
  glm::vec3 start, end;
  const dtPolyRef startRef = impl_->Nearest(from, reach, &start);
  const dtPolyRef endRef = impl_->Nearest(to, reach, &end);
  if (!startRef || !endRef) return path;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  // Passing &start.x relies on glm::vec3 holding its three floats next to each other.
  const dtStatus status = impl_->query->findPath(startRef, endRef, &start.x, &end.x,
                                                 &impl_->filter, polys.data(), &count,
                                                 kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return path;
  // When the goal cannot be reached, Detour still succeeds and returns the way to the closest
  // polygon it found, so the last polygon is compared with the goal's as well.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != endRef;
  // Moves the end onto the last polygon reached; otherwise the straight path would aim at a point
  // outside the chain.
  if (partial) impl_->query->closestPointOnPoly(polys[size_t(count - 1)], &end.x, &end.x, nullptr);

  std::vector<float> straight(kMaxPathPolys * 3);
  int corners = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(&start.x, &end.x, polys.data(), count,
                                                    straight.data(), nullptr, nullptr, &corners,
                                                    kMaxPathPolys, 0)))
    return path;
  for (int i = 0; i < corners; ++i)
    path.corners.emplace_back(straight[size_t(i) * 3], straight[size_t(i) * 3 + 1],
                              straight[size_t(i) * 3 + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

}  // namespace sf
