// The navmesh kept across loads: saved meshes read back the same, the cache hands out a mesh
// only for the geometry and settings it was built from, and a damaged cache file is logged once
// and replaced by a fresh build.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavigationModule.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Boxes are given as centre and half extents, so the floor's top lies at y = 0 and the wall covers
// z from -6 to 6, half a metre to each side of wallX.
NavMeshSource Yard(float wallX = 0.f) {
  NavMeshSource src;
  src.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
  src.AddBox({wallX, 1.5f, 0}, {0.5f, 1.5f, 6});
  return src;
}

// Stream buffer iterators copy the raw bytes, whitespace included. A file that can't be opened
// gives an empty vector, so callers check the size or the contents.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters for the shortened cases: without it the tail of the previous file could
// survive behind the new bytes.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Counts over the whole current record, so the result covers what was logged since the last
// Debug::ClearRecord. LoadLevel clears it, which makes this the count for the latest load.
int Warnings() {
  int n = 0;
  for (const LogEntry& e : Debug::Record()) n += e.level == LogLevel::Warning;
  return n;
}

TEST(NavMeshSaveTest, ASavedMeshReadsBackWithTheSamePathsAndDamagedBytesAreRefused) {
  Debug::SetEcho(false);
  NavMesh built;
  ASSERT_TRUE(built.Build(Yard()));
  const std::vector<uint8_t> bytes = built.Save();
  ASSERT_FALSE(bytes.empty());

  NavMesh loaded;
  std::string error;
  ASSERT_TRUE(loaded.Load(bytes, &error)) << error;
  EXPECT_EQ(loaded.PolygonCount(), built.PolygonCount());
  EXPECT_EQ(loaded.TileCount(), built.TileCount());
  const NavPath a = built.FindPath({-8, 0, 0}, {8, 0, 0});
  const NavPath b = loaded.FindPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_EQ(a.status, NavPathStatus::Complete);
  ASSERT_EQ(b.corners.size(), a.corners.size());
  // Exact equality, with no tolerance: the loaded mesh has to give bit-for-bit the same route.
  for (size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(b.corners[i], a.corners[i]) << i;
  EXPECT_EQ(loaded.Save(), bytes) << "saving again gives the same bytes";

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in the header", {bytes.begin(), bytes.begin() + 20}});
  cases.push_back({"cut in a tile", {bytes.begin(), bytes.end() - 100}});
  std::vector<uint8_t> magic = bytes;
  magic[0] = 'X';
  cases.push_back({"another format", magic});
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  cases.push_back({"trailing bytes", longer});
  // The first tile's header starts after the mesh header and the tile's size; its vertex count
  // (the eighth int) no longer matches what the tile holds.
  const size_t firstTile = 8 + 4 + sizeof(float) * 5 + 8 + sizeof(NavMeshBuildSettings) + 4 + 4 + 4;
  std::vector<uint8_t> counts = bytes;
  // Seven ints of 4 bytes precede the eighth, hence 28 bytes in. XOR flips one bit, so the count
  // changes whatever its value was.
  counts[firstTile + 7 * 4] ^= 0x40;
  cases.push_back({"a tile's counts damaged", counts});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh m;
    // Starts from a working mesh, so the checks below show that a refused load also drops what was
    // there before.
    ASSERT_TRUE(m.Build(Yard()));
    error.clear();
    EXPECT_FALSE(m.Load(c.bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m.IsBuilt()) << "a refused load leaves no half mesh";
    EXPECT_EQ(m.FindPath({-8, 0, 0}, {8, 0, 0}).status, NavPathStatus::Invalid);
  }
}

// Gives each test its own temporary cache folder. The cache is reached through static calls and
// outlives the worlds, which lets one test load several levels in a row and see where each mesh
// came from.
class NavMeshCacheTest : public test::WorldTest {
protected:
  NavMeshCacheTest() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/sf-navcache-XXXXXX";
    dir_ = mkdtemp(tmpl);
    NavMeshCache::Enable(dir_);
  }
  ~NavMeshCacheTest() override {
    NavMeshCache::Disable();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  /// Loads a fresh level of floor and wall (as a scene load does) and returns how its navmesh
  /// came: "built", "memory" or "disk", from the log line.
  std::string LoadLevel(float wallX = 0.f) {
    // The old world is destroyed before the next one is constructed; assigning alone would have
    // both alive for a moment.
    world.reset();
    world = std::make_unique<World>();
    // Cleared for each load, since the answer below is read from the log and an earlier load's
    // line would give a wrong one.
    Debug::ClearRecord();
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({wallX, 1.5f, 0}, {1, 3, 12});
    EXPECT_TRUE(NavigationModule::Of(world.get())->Build());
    const NavPath path = NavigationModule::Of(world.get())->mesh().FindPath({-8, 0, 0}, {8, 0, 0});
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // Straight through would be 16 m. Round a wall end at z = 6 it is at least 9.6 + 1 + 9.6,
    // about 20 m, so 16.5 tells the two apart even for a cached mesh.
    EXPECT_GT(path.Length(), 16.5f) << "the path goes round the wall";
    if (Debug::Contains("navmesh built")) return "built";
    if (Debug::Contains("from the memory cache")) return "memory";
    if (Debug::Contains("from the disk cache")) return "disk";
    // Matches no expected value, so a load that logged none of the three lines fails the caller's
    // comparison.
    return "?";
  }
  void Box(Vec3 pos, Vec3 size) {
    GameObject* o = world->Create("box");
    o->transform()->setPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
  }
  std::string dir_;
};

TEST_F(NavMeshCacheTest, TheSameLayoutIsBuiltOnceThenComesFromMemoryOrTheFile) {
  EXPECT_EQ(LoadLevel(), "built");
  ASSERT_TRUE(std::filesystem::exists(NavMeshCache::FilePath()));
  EXPECT_EQ(LoadLevel(), "memory");
  NavMeshCache::ForgetMemory();  // as at the next start of the game
  EXPECT_EQ(LoadLevel(), "disk");
  EXPECT_EQ(LoadLevel(), "memory");

  // Moved geometry misses: built afresh, and the file now holds the new layout.
  EXPECT_EQ(LoadLevel(3.f), "built");
  NavMeshCache::ForgetMemory();
  EXPECT_EQ(LoadLevel(), "built") << "the file holds the other layout now (stale for this one)";
  EXPECT_EQ(Warnings(), 0) << "a stale file is no fault";

  // Other build settings or other triangles have other keys.
  NavMeshBuildSettings wide;
  wide.agentRadius = 0.8f;
  NavMeshSource src = Yard();
  EXPECT_NE(NavMeshCache::Key(src, wide), NavMeshCache::Key(src, NavMeshBuildSettings{}));
  EXPECT_NE(NavMeshCache::Key(Yard(1.f), NavMeshBuildSettings{}), NavMeshCache::Key(src, NavMeshBuildSettings{}));
}

TEST_F(NavMeshCacheTest, ADamagedFileIsLoggedOnceAndReplacedByAFreshBuild) {
  ASSERT_EQ(LoadLevel(), "built");
  const std::string path = NavMeshCache::FilePath();
  const std::vector<uint8_t> good = ReadAll(path);
  // Large enough that the cuts and the flipped byte below all fall inside the file at different
  // places.
  ASSERT_GT(good.size(), 200u);

  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  std::vector<uint8_t> header = good;
  header[0] = 'Z';
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> damages = {
      {"a flipped bit", flipped},
      {"cut short", {good.begin(), good.begin() + long(good.size() / 3)}},
      {"a foreign header", header},
      {"no header at all", {good.begin(), good.begin() + 10}},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : damages) {
    SCOPED_TRACE(name);
    WriteAll(path, bytes);
    // Otherwise the mesh still held in memory could answer, and the damaged file would not be
    // read.
    NavMeshCache::ForgetMemory();
    EXPECT_EQ(LoadLevel(), "built");
    EXPECT_EQ(Warnings(), 1) << "one line about the file";
    EXPECT_TRUE(Debug::Contains("navmesh cache")) << "the line names the cache";
    // Comparing whole files also requires that building and saving the same layout repeats byte
    // for byte.
    EXPECT_EQ(ReadAll(path), good) << "the fresh build replaced the file";
    NavMeshCache::ForgetMemory();
    EXPECT_EQ(LoadLevel(), "disk") << "and the replacement reads back";
  }
}

TEST_F(NavMeshCacheTest, AnUnwritableFolderKeepsTheMeshInMemoryWithALogLine) {
  NavMeshCache::Enable(dir_ + "/not-a-folder/cache");
  // A regular file now occupies a parent in the cache path, so the folder can't be created,
  // whatever the user's permissions. The temporary stream closes at the end of this statement,
  // before the load.
  std::ofstream(dir_ + "/not-a-folder") << "a file where the folder should be";
  EXPECT_EQ(LoadLevel(), "built");
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(Debug::Contains("could not write the navmesh cache"));
  // The failed write must not cost the session its mesh: the second load finds it without any
  // file.
  EXPECT_EQ(LoadLevel(), "memory");
}

}  // namespace
