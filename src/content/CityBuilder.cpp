/*
 * Builds the city from a CityLayout: BuildCity puts ground, streets, blocks, skyline, lake, ramps,
 * pads, coins and cars under one "Env" node and returns the parts that other code has to reach.
 * The street grid is centred on the origin, and StreetLine, BlockCentre and OnStreet hold its
 * arithmetic. One random generator, seeded from the layout, runs through blocks, skyline, traffic
 * and parked cars in that order. With the same standard library a layout therefore gives the same
 * city again, and one draw more or less in an early step changes what comes after it.
 */
#include "content/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/RigModels.h"
#include "content/SceneParts.h"
#include "enemies/MoveAiPointsScript.h"
#include "enemies/NextAiPointAssign.h"
#include "level/MyGameManager.h"
#include "level/TriggerToChangeCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "player/coinrotate.h"

using namespace sf;

namespace content {

namespace {

constexpr int kWaterLayer = 4;
constexpr float kPlayMargin = 130.f;        ///< units of play area beyond the outer streets
constexpr float kGroundBeyondPlay = 400.f;  ///< units of solid ground beyond the play area
constexpr float kLandingVolumeHeight = 6.f;  ///< units above a landing pad that land a flying car

const Vec4 kAsphalt = Rgb(0.16f, 0.17f, 0.19f);
const Vec4 kPavement = Rgb(0.58f, 0.57f, 0.55f);
const Vec4 kKerb = Rgb(0.72f, 0.71f, 0.68f);
const Vec4 kLine = Rgb(0.95f, 0.82f, 0.25f);
const Vec4 kGrass = Rgb(0.27f, 0.5f, 0.24f);
const Vec4 kGlass = Rgb(0.16f, 0.27f, 0.38f);

// Facade colours: concrete, sandstone, brick, glass towers, painted plaster.
const Vec4 kFacades[] = {Rgb(0.72f, 0.7f, 0.66f), Rgb(0.82f, 0.74f, 0.58f), Rgb(0.62f, 0.3f, 0.24f),
                         Rgb(0.36f, 0.52f, 0.66f), Rgb(0.85f, 0.84f, 0.8f),  Rgb(0.45f, 0.62f, 0.6f),
                         Rgb(0.55f, 0.55f, 0.6f),  Rgb(0.78f, 0.55f, 0.38f), Rgb(0.3f, 0.36f, 0.46f)};

float Pitch(const CityLayout& c) { return c.blockSize + c.streetWidth; }
// Line i of the count + 1 streets that enclose count blocks. With blocks of 50 and streets of 14
// the pitch is 64, and four blocks give lines at -128, -64, 0, 64 and 128; the first block's
// centre is then -96. An odd count leaves no street at 0.
float StreetLine(const CityLayout& c, int count, int i) { return (i - count * 0.5f) * Pitch(c); }
float BlockCentre(const CityLayout& c, int count, int i) { return StreetLine(c, count, i) + Pitch(c) * 0.5f; }

// A rectangle test against the lake. A positive margin widens the lake on each side, a negative
// one shrinks it, so callers can ask for "near the water" or "well inside it".
bool InWater(const CityLayout& c, float x, float z, float margin) {
  return std::fabs(x - c.waterCenter.x) < c.waterSize.x * 0.5f + margin &&
         std::fabs(z - c.waterCenter.z) < c.waterSize.z * 0.5f + margin;
}

int WedgeMesh() {
  // A unit wedge: 1 wide (x), 1 long (z, -0.5..0.5), rising from 0 at the back to 1 at the front.
  // Kept while the library still holds this very mesh (a cleared library hands the id out again).
  static int id = -1;
  static uint32_t revision = 0;
  // The first call has id -1 and goes straight on to build. Later ramps share the mesh found here,
  // and only a changed revision makes a new one.
  if (id >= 0 && MeshLibrary::Revision(id) == revision) return id;
  MeshData m;
  // Corners go round the face in order, since the triangles are a-b-c and a-c-d. Each face gets
  // four points of its own instead of sharing them, so that its flat normal is not mixed with a
  // neighbour's at the edge.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 n = math::Normalized(glm::cross(b - a, c - a));
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
      m.positions.push_back(p);
      m.normals.push_back(n);
    }
    // Indices count from the face's first point: a quad that starts at point 4 adds 4, 5, 6 and 4,
    // 6, 7.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = math::Normalized(glm::cross(b - a, c - a));
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c}) {
      m.positions.push_back(p);
      m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  };
  const Vec3 bl{-0.5f, 0.f, -0.5f}, br{0.5f, 0.f, -0.5f}, fl{-0.5f, 0.f, 0.5f}, fr{0.5f, 0.f, 0.5f};
  const Vec3 tl{-0.5f, 1.f, 0.5f}, tr{0.5f, 1.f, 0.5f};
  // The order of the corners turns each normal outwards. For the slope, (0, 1, 1) x (1, 1, 1) =
  // (0, 1, -1), which points up and to the back; the reverse order would point into the wedge.
  quad(bl, tl, tr, br);  // slope
  quad(fl, fr, tr, tl);  // front face
  quad(bl, br, fr, fl);  // bottom
  tri(bl, fl, tl);
  tri(br, tr, fr);
  PrimitiveMesh::OrientTriangles(m);
  id = MeshLibrary::Add(std::move(m));
  // Read after Add, because the revision belongs to the id that Add has just given out.
  revision = MeshLibrary::Revision(id);
  return id;
}

void BuildRamp(World& w, GameObject* parent, const Ramp& r, int i) {
  GameObject* ramp = Node(w, parent, "Ramp " + std::to_string(i), r.position, {0.f, r.yaw, 0.f});
  GameObject* shape = Node(w, ramp, "Wedge");
  // Only this child is stretched. The treads and rails hang under the unscaled ramp node, so their
  // sizes are plain units.
  shape->transform()->setLocalScale({r.width, r.height, r.length});
  auto* mr = shape->AddComponent<MeshRenderer>();
  mr->primitive = Primitive::Mesh;
  mr->meshId = WedgeMesh();
  mr->color = Rgb(0.85f, 0.45f, 0.12f);
  auto* col = shape->AddComponent<MeshCollider>();
  const MeshData* m = MeshLibrary::Find(mr->meshId);
  // Collides with the same mesh that is drawn, so the surface a car drives on is the one seen.
  col->SetMesh(m->positions, m->indices);
  // Dark treads across the slope, so that a camera close above it sees a ramp, not a flat sheet.
  const float slope = std::sqrt(r.length * r.length + r.height * r.height);
  // Negative, because a positive turn about x lowers the front, and the wedge rises to the front.
  // A ramp 12 long and 4 high gives about -18.4 degrees and a slope length of about 12.6.
  const float tilt = -std::atan2(r.height, r.length) * math::kRad2Deg;
  // Six treads at 1/7 to 6/7 of the way up, none on the edges. On a ramp 14 long and 7 high, the
  // second one lies at z = -7 + 4 = -3 and y = 2, plus 0.04 to lift it off the slope.
  for (int k = 1; k < 7; ++k) {
    const float f = k / 7.f;
    Box(w, ramp, "Tread " + std::to_string(k), {0.f, r.height * f + 0.04f, -r.length * 0.5f + r.length * f},
        {r.width * 0.92f, 0.06f, slope * 0.05f}, Rgb(0.25f, 0.16f, 0.1f), {tilt, 0.f, 0.f});
  }
  // Warning stripes along the sides.
  for (int side = -1; side <= 1; side += 2)
    Box(w, ramp, side < 0 ? "Rail L" : "Rail R", {r.width * 0.5f * side, r.height * 0.5f + 0.1f, 0.f},
        {0.2f, 0.2f, slope}, Rgb(0.95f, 0.95f, 0.95f), {tilt, 0.f, 0.f});
}

// The centre is that of the footprint at floor level, so parts are placed from 0 upwards and the
// walls are centred at half the height.
void BuildBuilding(World& w, GameObject* parent, std::mt19937& rng, const Vec3& centre, float sx, float sz, float height,
                   int n) {
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kFacades)) - 1);
  const Vec4 facade = kFacades[pick(rng)];
  GameObject* b = Node(w, parent, "Building " + std::to_string(n), centre);
  Box(w, b, "Walls", {0.f, height * 0.5f, 0.f}, {sx, height, sz}, facade);
  Solid(b, {sx, height, sz}, {0.f, height * 0.5f, 0.f});
  // Window bands every storey, a little proud of the walls so they read from the street.
  const float storey = 3.6f;
  // Compares blue (z) with red (x), so the colour decides and not the height: a low building with
  // a blue facade is glazed too. The first glass colour is given as 0.66 blue against 0.36 red.
  const bool tower = facade.z > facade.x + 0.1f;  // the blue-glass towers are glazed all over
  if (tower) {
    // Runs from 1.6 above the floor to 0.4 below the roof line: at height 30 it is centred at 15.6
    // and 28 high, so from 1.6 to 29.6.
    Box(w, b, "Glazing", {0.f, height * 0.5f + 0.6f, 0.f}, {sx + 0.12f, height - 2.f, sz + 0.12f}, Shade(kGlass, 1.2f));
    for (float y = storey; y < height - 1.f; y += storey)
      Box(w, b, "Floor", {0.f, y, 0.f}, {sx + 0.2f, 0.35f, sz + 0.2f}, Shade(facade, 1.15f));
  } else {
    // The first band is centred at 2.7, and the limit keeps the last one's top edge at least 0.5
    // below the roof line. A height of 12 gives bands at 2.7, 6.3 and 9.9.
    for (float y = storey * 0.75f; y < height - 1.2f; y += storey)
      Box(w, b, "Windows", {0.f, y, 0.f}, {sx + 0.1f, 1.4f, sz + 0.1f}, kGlass);
  }
  Box(w, b, "Roof", {0.f, height + 0.15f, 0.f}, {sx + 0.4f, 0.3f, sz + 0.4f}, Shade(facade, 0.7f));
  std::uniform_real_distribution<float> u(0.f, 1.f);
  if (u(rng) < 0.5f)
    Box(w, b, "Plant room", {sx * 0.15f, height + 1.3f, -sz * 0.1f}, {sx * 0.35f, 2.2f, sz * 0.3f}, Shade(facade, 0.8f));
  // The height is tested first, so a building of 40 or less takes no random number here. Swapping
  // the two tests would change the city built after it.
  if (height > 40.f && u(rng) < 0.6f)
    Shape(w, b, "Mast", Primitive::Cylinder, {0.f, height + 5.f, 0.f}, {0.4f, 5.f, 0.4f}, Rgb(0.8f, 0.8f, 0.82f));
}

void BuildTree(World& w, GameObject* parent, const Vec3& at, float size, int n) {
  GameObject* t = Node(w, parent, "Tree " + std::to_string(n), at);
  Shape(w, t, "Trunk", Primitive::Cylinder, {0.f, 1.5f * size, 0.f}, {0.5f * size, 1.5f * size, 0.5f * size},
        Rgb(0.4f, 0.28f, 0.18f));
  Shape(w, t, "Crown", Primitive::Sphere, {0.f, 4.f * size, 0.f}, Vec3(4.f * size), Rgb(0.2f, 0.45f + 0.1f * (n % 3) * 0.5f, 0.18f));
  // Covers the trunk alone: at size 1 it is 0.8 wide and reaches from the ground to 3. The crown
  // gets no collider.
  Solid(t, {0.8f * size, 3.f * size, 0.8f * size}, {0.f, 1.5f * size, 0.f});
}

// Builds a park or up to four buildings on one block. The building counter belongs to BuildCity
// and runs on from block to block, so the numbers in the names do not repeat.
void BuildBlock(World& w, GameObject* parent, const CityLayout& c, std::mt19937& rng, float cx, float cz, int& buildings) {
  const float s = c.blockSize;
  GameObject* block = Node(w, parent, "Block " + std::to_string(static_cast<int>(cx)) + "," + std::to_string(static_cast<int>(cz)),
                           {cx, 0.f, cz});
  std::uniform_real_distribution<float> u(0.f, 1.f);
  const float fromCentre = std::sqrt(cx * cx + cz * cz);
  // Half the longer side of the grid: the distance at which the extra height for the centre has
  // faded to nothing.
  const float reach = Pitch(c) * std::max(c.blocksX, c.blocksZ) * 0.5f;
  const bool park = u(rng) < 0.12f;
  if (park) {
    Box(w, block, "Kerb", {0.f, 0.1f, 0.f}, {s, 0.2f, s}, kKerb);
    Box(w, block, "Lawn", {0.f, 0.21f, 0.f}, {s - 2.f, 0.02f, s - 2.f}, kGrass);
    Box(w, block, "Path", {0.f, 0.225f, 0.f}, {s - 2.f, 0.02f, 3.f}, Rgb(0.7f, 0.64f, 0.52f));
    for (int i = 0; i < 9; ++i) {
      // Keeps the trunks at least 4 units from the block's edge.
      const float x = (u(rng) - 0.5f) * (s - 8.f), z = (u(rng) - 0.5f) * (s - 8.f);
      // Leaves a strip 6 wide free for the path along x and the fountain on it. A place dropped
      // here has used two random numbers but not the third for the size, and its number is missing
      // from the tree names.
      if (std::fabs(z) < 3.f) continue;
      BuildTree(w, block, {x, 0.2f, z}, 0.8f + 0.5f * u(rng), i);
    }
    Shape(w, block, "Fountain", Primitive::Cylinder, {0.f, 0.6f, 0.f}, {6.f, 0.4f, 6.f}, kPavement);
    Shape(w, block, "Fountain water", Primitive::Cylinder, {0.f, 0.95f, 0.f}, {5.2f, 0.05f, 5.2f}, Rgb(0.3f, 0.55f, 0.8f, 0.85f));
    return;
  }
  Box(w, block, "Pavement", {0.f, 0.1f, 0.f}, {s, 0.2f, s}, kPavement);
  // The top is at 0.2, which is also the height the buildings of the block stand on.
  Solid(block, {s, 0.2f, s}, {0.f, 0.1f, 0.f});
  Box(w, block, "Kerb", {0.f, 0.06f, 0.f}, {s + 0.3f, 0.12f, s + 0.3f}, kKerb);
  // Two by two lots; the tallest towers stand near the centre of town.
  const float lot = (s - 6.f) * 0.5f;
  // With a block of 50, a lot is (50 - 6) / 2 = 22 wide and the centres lie at -12 and 12. A
  // building that fills its lot spans 1 to 23, which leaves 2 units between neighbours and 2 to
  // the kerb.
  for (int lx = 0; lx < 2; ++lx) {
    for (int lz = 0; lz < 2; ++lz) {
      if (u(rng) < 0.08f) continue;  // an open yard now and then
      const float ox = (lx - 0.5f) * (lot + 2.f), oz = (lz - 0.5f) * (lot + 2.f);
      // Corner blocks can lie farther out than reach; the maximum stops the boost at 0 there
      // instead of letting it lower the building.
      const float centreBoost = std::max(0.f, 1.f - fromCentre / reach);
      // At the city's centre heights run from 8 to 74. From reach outwards the last term is gone
      // and they run from 8 to 26.
      const float h = 8.f + u(rng) * 18.f + centreBoost * u(rng) * 48.f;
      const float sx = lot * (0.75f + 0.25f * u(rng)), sz = lot * (0.75f + 0.25f * u(rng));
      BuildBuilding(w, block, rng, {ox, 0.2f, oz}, sx, sz, h, buildings++);
    }
  }
}

void BuildStreets(World& w, GameObject* parent, const CityLayout& c) {
  GameObject* streets = Node(w, parent, "Streets");
  const float extentX = Pitch(c) * c.blocksX, extentZ = Pitch(c) * c.blocksZ;
  // One street more than there are blocks, so the city has a street along its outer sides too.
  for (int i = 0; i <= c.blocksX; ++i) {
    const float x = StreetLine(c, c.blocksX, i);
    GameObject* s = Node(w, streets, "Street x" + std::to_string(static_cast<int>(x)), {x, 0.f, 0.f});
    // One street width longer than the grid, half at each end, so that the outermost crossings are
    // filled to their corners.
    Box(w, s, "Asphalt", {0.f, 0.04f, 0.f}, {c.streetWidth, 0.04f, extentZ + c.streetWidth}, kAsphalt);
    for (float z = -extentZ * 0.5f + 4.f; z < extentZ * 0.5f; z += 8.f) {
      const float rel = std::fmod(std::fabs(z + extentZ * 0.5f), Pitch(c));
      if (rel < c.streetWidth * 0.6f) continue;  // no markings across the crossings
      Box(w, s, "Dash", {0.f, 0.065f, z}, {0.25f, 0.01f, 3.f}, kLine);
    }
  }
  for (int i = 0; i <= c.blocksZ; ++i) {
    const float z = StreetLine(c, c.blocksZ, i);
    GameObject* s = Node(w, streets, "Street z" + std::to_string(static_cast<int>(z)), {0.f, 0.f, z});
    // Lies 0.005 higher than the streets along z. Where two streets cross, their surfaces would
    // otherwise share one height and flicker; the dashes are raised in the same way.
    Box(w, s, "Asphalt", {0.f, 0.045f, 0.f}, {extentX + c.streetWidth, 0.04f, c.streetWidth}, kAsphalt);
    for (float x = -extentX * 0.5f + 4.f; x < extentX * 0.5f; x += 8.f) {
      const float rel = std::fmod(std::fabs(x + extentX * 0.5f), Pitch(c));
      if (rel < c.streetWidth * 0.6f) continue;
      Box(w, s, "Dash", {x, 0.07f, 0.f}, {3.f, 0.01f, 0.25f}, kLine);
    }
  }
  // Zebra crossings at the centre crossing and street lights along every other street.
  GameObject* lights = Node(w, parent, "Street lights");
  int n = 0;
  for (int i = 0; i <= c.blocksX; i += 2) {
    // Stands 0.8 beyond the street's edge. The arm points back towards the street, and the lamp at
    // -1.9 hangs 1.1 units inside that edge.
    const float x = StreetLine(c, c.blocksX, i) + c.streetWidth * 0.5f + 0.8f;
    for (float z = -extentZ * 0.5f + 10.f; z < extentZ * 0.5f; z += 30.f) {
      // The margin of -1 counts only points at least 1 unit inside a street. The pole is outside
      // its own street, so it is dropped only when its z falls in a cross street.
      if (OnStreet(c, x, z, -1.f)) continue;
      GameObject* pole = Node(w, lights, "Lamp " + std::to_string(n++), {x, 0.2f, z});
      Shape(w, pole, "Pole", Primitive::Cylinder, {0.f, 3.f, 0.f}, {0.22f, 3.f, 0.22f}, Rgb(0.3f, 0.32f, 0.34f));
      Box(w, pole, "Arm", {-1.f, 6.f, 0.f}, {2.f, 0.15f, 0.15f}, Rgb(0.3f, 0.32f, 0.34f));
      Box(w, pole, "Lamp", {-1.9f, 5.9f, 0.f}, {0.6f, 0.15f, 0.35f}, Rgb(1.f, 0.95f, 0.7f));
    }
  }
}

void BuildWater(World& w, GameObject* parent, const CityLayout& c) {
  GameObject* lake = Node(w, parent, "Lake", {c.waterCenter.x, 0.f, c.waterCenter.z});
  lake->setTag("waterplane");
  // Tag and layer go on the lake node itself, the one that also gets the trigger volume below,
  // which spans y from -1 to 3.
  lake->setLayer(kWaterLayer);
  Box(w, lake, "Water", {0.f, 0.03f, 0.f}, {c.waterSize.x, 0.02f, c.waterSize.z}, Rgb(0.16f, 0.42f, 0.62f, 0.92f));
  // Reaches 1.5 units past the water on each side, with its top 0.005 below the water's, so it
  // shows as a rim round the lake.
  Box(w, lake, "Shallows", {0.f, 0.025f, 0.f}, {c.waterSize.x + 3.f, 0.02f, c.waterSize.z + 3.f}, Rgb(0.55f, 0.5f, 0.36f));
  // Things inside the volume are in the water (the water overlays of the rigs use it).
  Solid(lake, {c.waterSize.x, 4.f, c.waterSize.z}, {0.f, 1.f, 0.f}, true);
  // A jetty and two boats make it a harbour.
  Box(w, lake, "Jetty", {0.f, 0.5f, c.waterSize.z * 0.2f}, {4.f, 0.3f, c.waterSize.z * 0.5f}, Rgb(0.5f, 0.36f, 0.22f));
  // The boats lie on either side of the jetty, at x = 8 and -8, the second one turned by 20
  // degrees.
  for (int i = 0; i < 2; ++i) {
    GameObject* boat = Node(w, lake, "Boat " + std::to_string(i), {(i ? -1.f : 1.f) * 8.f, 0.f, c.waterSize.z * 0.1f}, {0.f, i * 20.f, 0.f});
    Box(w, boat, "Hull", {0.f, 0.4f, 0.f}, {2.6f, 0.8f, 7.f}, i ? Rgb(0.9f, 0.9f, 0.92f) : Rgb(0.8f, 0.25f, 0.2f));
    Box(w, boat, "Cabin", {0.f, 1.2f, -0.8f}, {1.8f, 0.9f, 2.4f}, Rgb(0.95f, 0.95f, 0.95f));
  }
}

// Far towers just outside the streets, and past the edge of the play area a ring of hills that
// fills the horizon up to the fog, so the city never ends in empty ground.
void BuildSkyline(World& w, GameObject* env, std::mt19937& rng, float cityHalf, float playHalf) {
  // The farthest tower centre is 70 + 40 past the streets, and half the widest tower is (14 + 16)
  // / 2 = 15. That makes 125 of the 130 units of margin; larger numbers below must be changed here
  // as well.
  static_assert(70.f + 40.f + 15.f < kPlayMargin, "the far towers stand inside the play area");
  GameObject* skyline = Node(w, env, "Skyline");
  std::uniform_real_distribution<float> u(0.f, 1.f);
  for (int i = 0; i < 48; ++i) {
    const float a = i / 48.f * 2.f * math::kPi;
    // Wholly inside the play area's square, so no tower stands across its edge.
    const float r = cityHalf + 70.f + u(rng) * 40.f;
    const float h = 20.f + u(rng) * 70.f;
    // A braced list is evaluated from left to right, so width and depth take their random numbers
    // in a fixed order.
    const Vec3 size{14.f + u(rng) * 16.f, h, 14.f + u(rng) * 16.f};
    GameObject* tower = Node(w, skyline, "Far tower " + std::to_string(i), {std::cos(a) * r, 0.f, std::sin(a) * r});
    Box(w, tower, "Walls", {0.f, h * 0.5f, 0.f}, size, Shade(Rgb(0.55f, 0.6f, 0.7f), 0.8f + u(rng) * 0.3f));
    Solid(tower, size, {0.f, h * 0.5f, 0.f});
  }
  GameObject* hills = Node(w, env, "Far hills");
  for (int i = 0; i < 40; ++i) {
    // One hill for each 9 degrees, shifted by at most 0.6 of that step, so the hills look
    // scattered but stay in order round the ring.
    const float a = (i + u(rng) * 0.6f) / 40.f * 2.f * math::kPi;
    // A square's corner is about 1.414 times its half size away. With a half size of 300 the
    // corners are at 424, and the nearest hill centre is at 475.
    const float r = playHalf * 1.45f + 40.f + u(rng) * 120.f;  // past the corners of the square too
    const float width = 110.f + u(rng) * 90.f, height = 28.f + u(rng) * 50.f;
    // The sphere is centred at ground level and made twice as tall as wanted, so the upper half
    // that shows has the chosen height.
    Shape(w, hills, "Hill " + std::to_string(i), Primitive::Sphere, {std::cos(a) * r, 0.f, std::sin(a) * r},
          {width, height * 2.f, width * 0.8f}, Shade(Rgb(0.36f, 0.48f, 0.36f), 0.85f + u(rng) * 0.3f), {0.f, u(rng) * 180.f, 0.f});
  }
}

void BuildLandingPad(World& w, GameObject* parent, const Vec3& at, int i, CityParts& out) {
  GameObject* pad = Node(w, parent, "LandingPad " + std::to_string(i), at);
  Shape(w, pad, "Pad", Primitive::Cylinder, {0.f, 0.12f, 0.f}, {12.f, 0.05f, 12.f}, Rgb(0.22f, 0.23f, 0.26f));
  // Wider than the pad by half a unit all round and 0.01 lower, so only its rim can be seen.
  Shape(w, pad, "Ring", Primitive::Cylinder, {0.f, 0.11f, 0.f}, {13.f, 0.05f, 13.f}, Rgb(0.95f, 0.75f, 0.15f));
  Box(w, pad, "H left", {-1.6f, 0.2f, 0.f}, {0.7f, 0.02f, 5.f}, Rgb(0.95f, 0.95f, 0.95f));
  Box(w, pad, "H right", {1.6f, 0.2f, 0.f}, {0.7f, 0.02f, 5.f}, Rgb(0.95f, 0.95f, 0.95f));
  Box(w, pad, "H bar", {0.f, 0.2f, 0.f}, {3.f, 0.02f, 0.7f}, Rgb(0.95f, 0.95f, 0.95f));
  for (int k = 0; k < 4; ++k) {
    // 0.785 is about 45 degrees in radians, which puts the beacons at 45, 135, 225 and 315 degrees
    // on the ring's outer edge.
    const float a = k * 90.f * math::kDeg2Rad + 0.785f;
    Shape(w, pad, "Beacon " + std::to_string(k), Primitive::Sphere, {6.5f * std::cos(a), 0.4f, 6.5f * std::sin(a)},
          Vec3(0.45f), Rgb(0.3f, 1.f, 0.4f));
  }
  // The volume reaches only a little above the pad: a flying car lands by coming down onto it.
  // It must stay below the height a take-off lifts the flying car to, or a car that takes off on
  // or beside a pad is landed again at once.
  static_assert(kLandingVolumeHeight < MyGameManager::kFlyCarHeight - 2.f, "take-off must clear the landing volume");
  GameObject* volume = Node(w, pad, "FlyCar volume", {0.f, kLandingVolumeHeight * 0.5f, 0.f});
  Solid(volume, {12.f, kLandingVolumeHeight, 12.f}, Vec3(0.f), true);
  // Handed back in the order of the layout's pads, so entry i belongs to "LandingPad i".
  out.landingVolumes.push_back(volume->AddComponent<TriggerToChangeCar>());
}

void BuildCoin(World& w, GameObject* parent, const Vec3& at, int i) {
  GameObject* coin = Node(w, parent, "Coin " + std::to_string(i), at);
  coin->setTag("PickPoint");
  // Turned by 90 degrees to stand on its edge. The face is smaller but a little thicker than the
  // disc, so it shows on both sides.
  Shape(w, coin, "Disc", Primitive::Cylinder, Vec3(0.f), {1.2f, 0.08f, 1.2f}, Rgb(1.f, 0.8f, 0.15f), {90.f, 0.f, 0.f});
  Shape(w, coin, "Face", Primitive::Cylinder, Vec3(0.f), {0.8f, 0.1f, 0.8f}, Rgb(1.f, 0.9f, 0.45f), {90.f, 0.f, 0.f});
  auto* trigger = coin->AddComponent<SphereCollider>();
  // More than twice the disc's own radius of 0.6, so passing close to a coin is enough to touch
  // it.
  trigger->radius = 1.4f;
  trigger->isTrigger = true;
  coin->AddComponent<coinrotate>()->Rotationyaxis = 1.5f;
}

// Takes three random numbers for the size, while the paint follows from i alone. Parked cars use
// it as well and then replace the paint.
RigInfo TrafficLook(std::mt19937& rng, int i) {
  static const Vec4 paints[] = {Rgb(0.85f, 0.15f, 0.12f), Rgb(0.15f, 0.35f, 0.8f), Rgb(0.95f, 0.8f, 0.15f),
                                Rgb(0.9f, 0.9f, 0.92f),  Rgb(0.1f, 0.1f, 0.12f),  Rgb(0.2f, 0.55f, 0.3f)};
  std::uniform_real_distribution<float> u(0.f, 1.f);
  RigInfo look;
  look.body = paints[i % std::size(paints)];
  look.accent = Shade(look.body, 0.8f);
  look.glow = Rgb(1.f, 0.95f, 0.8f);
  look.carLength = 4.f + u(rng) * 0.8f;
  look.carWidth = 1.8f + u(rng) * 0.2f;
  look.carHeight = 1.2f + u(rng) * 0.4f;
  return look;
}

/// Red, blue and yellow traffic (the first three paints of TrafficLook) carries the wreck tag of
/// its colour, so that a ramming enemy vehicle smashes it into the matching wreck; the rest is
/// "TrafficCar", which blasts smash into red wrecks.
const char* TrafficTag(int i) {
  static const char* tags[] = {"RagdollRedCar", "RagdollBlueCar", "RagdollYellowCar",
                               "TrafficCar",    "TrafficCar",     "TrafficCar"};
  // Must repeat at the same length as the paints in TrafficLook: car 7 has index 1 in both, a blue
  // car with the blue tag.
  return tags[i % std::size(tags)];
}

void BuildTraffic(World& w, GameObject* parent, const CityLayout& c, std::mt19937& rng, CityParts& out) {
  // A loop needs two points; with fewer, no traffic is built and out.trafficPoints stays empty.
  if (c.trafficLoop.size() < 2) return;
  GameObject* traffic = Node(w, parent, "Traffic");
  const float carY = 0.75f;
  std::vector<GameObject*> points;
  for (size_t i = 0; i < c.trafficLoop.size(); ++i) {
    // Waypoints are raised to the height of the cars' own origin, so the direction from one to the
    // next is level and no car starts tilted.
    const Vec3 p{c.trafficLoop[i].x, carY, c.trafficLoop[i].z};
    GameObject* wp = Node(w, traffic, "AiPoint " + std::to_string(i), p);
    wp->setTag("AIPOINT");
    Solid(wp, {3.f, 3.f, 3.f}, Vec3(0.f), true);
    wp->AddComponent<NextAiPointAssign>();
    points.push_back(wp);
  }
  // Linked in a second pass, because a point's successor must exist first. The remainder leads the
  // last point back to the first.
  for (size_t i = 0; i < points.size(); ++i)
    points[i]->GetComponent<NextAiPointAssign>()->nextPoint = points[(i + 1) % points.size()]->transform();
  out.trafficPoints = points;

  // Cars start spread along the loop, each heading for the waypoint after its stretch.
  const int cars = std::max(0, c.trafficCars);
  for (int k = 0; k < cars; ++k) {
    // Counts in waypoints: three cars on four points get 0, 1.33 and 2.67, so they start on
    // stretches 0, 1 and 2 at fractions 0, 0.33 and 0.67.
    const float along = static_cast<float>(k) / std::max(cars, 1) * points.size();
    const size_t seg = static_cast<size_t>(along) % points.size();
    const float f = along - std::floor(along);
    const Vec3 a = points[seg]->transform()->position(), b = points[(seg + 1) % points.size()]->transform()->position();
    // Keeps a car off the waypoints at both ends of its stretch: a fraction of 0 becomes 0.2.
    const Vec3 at = a + (b - a) * std::clamp(f, 0.2f, 0.8f);
    const RigInfo look = TrafficLook(rng, k);
    GameObject* car = Node(w, traffic, "TrafficCar " + std::to_string(k), at);
    car->transform()->setRotation(math::LookRotation(b - a));
    car->setTag(TrafficTag(k));
    CarModel model = BuildCarModel(w, car, look, "Model");
    // Moves the model so that its wheels touch y = 0 although the car's origin is at carY. With
    // radius 0.35 and wheel height 0.3 the shift is -0.7, and the wheels' lowest point is 0.75 -
    // 0.7 + 0.3 - 0.35 = 0.
    model.root->transform()->setLocalPosition({0.f, model.wheelRadius - model.wheelY - carY, 0.f});
    // Traffic drives about: an obstacle, never ground, from its first frame on.
    Solid(car, {look.carWidth, look.carHeight, look.carLength}, {0.f, 0.2f, 0.f})->navigationStatic = false;
    auto* drive = car->AddComponent<MoveAiPointsScript>();
    drive->target = points[(seg + 1) % points.size()]->transform();
    // Speeds of 7, 9 and 11 in turn, so the gaps between cars change as they drive.
    drive->speed = 7.f + (k % 3) * 2.f;
  }
}

void BuildParkedCars(World& w, GameObject* parent, const CityLayout& c, std::mt19937& rng) {
  GameObject* parked = Node(w, parent, "Parked cars");
  static const char* tags[] = {"RagdollRedCar", "RagdollBlueCar", "RagdollYellowCar"};
  static const Vec4 paints[] = {Rgb(0.8f, 0.12f, 0.1f), Rgb(0.12f, 0.3f, 0.78f), Rgb(0.95f, 0.78f, 0.12f)};
  std::uniform_int_distribution<int> street(0, c.blocksX);
  std::uniform_real_distribution<float> u(0.f, 1.f);
  const float extentZ = Pitch(c) * c.blocksZ;
  int made = 0;
  // Rejected places cost an attempt. The limit of four per car ends the loop even where hardly a
  // place fits, at the price of fewer cars than the layout asks for.
  for (int attempt = 0; attempt < c.parkedCars * 4 && made < c.parkedCars; ++attempt) {
    const float x = StreetLine(c, c.blocksX, street(rng)) + (u(rng) < 0.5f ? -1.f : 1.f) * (c.streetWidth * 0.5f - 1.6f);
    const float z = (u(rng) - 0.5f) * (extentZ - 20.f);
    // A car stands 1.6 inside its street's edge, so one of the two points is 4.4 units outside
    // that street. Both count as on a street only when z lies in a cross street.
    if (OnStreet(c, x + 6.f, z, 0.f) && OnStreet(c, x - 6.f, z, 0.f)) continue;  // not in a crossing
    if (InWater(c, x, z, 4.f)) continue;
    // Follows the cars made and not the attempts, so rejected places do not upset the even turn of
    // the three colours.
    const int kind = made % 3;
    RigInfo look = TrafficLook(rng, made);
    look.body = paints[kind];
    look.accent = Shade(look.body, 0.75f);
    GameObject* car = Node(w, parked, std::string("Parked ") + tags[kind] + " " + std::to_string(made), {x, 0.f, z},
                           {0.f, u(rng) < 0.5f ? 0.f : 180.f, 0.f});
    car->setTag(tags[kind]);
    CarModel model = BuildCarModel(w, car, look, "Model");
    // The same shift as for traffic, but without carY, since a parked car's origin is on the
    // ground.
    model.root->transform()->setLocalPosition({0.f, model.wheelRadius - model.wheelY, 0.f});
    Solid(car, {look.carWidth, look.carHeight, look.carLength}, {0.f, look.carHeight * 0.55f, 0.f});
    ++made;
  }
}

}  // namespace

bool OnStreet(const CityLayout& c, float x, float z, float margin) {
  auto near = [&](float v, int count) {
    const float p = Pitch(c);
    const float rel = v - StreetLine(c, count, 0);
    // Distance to the nearest line. With a pitch of 64, streets of 14 and lines from -128, x = -70
    // gives rel = 58, nearest multiple 64, distance 6, which is within 7 and so on the street. The
    // lines are not limited to the city: the pattern goes on beyond the outer streets.
    const float d = std::fabs(rel - std::round(rel / p) * p);
    return d <= c.streetWidth * 0.5f + margin;
  };
  return near(x, c.blocksX) || near(z, c.blocksZ);
}

CityParts BuildCity(World& w, const CityLayout& c) {
  CityParts out;
  std::mt19937 rng(static_cast<uint32_t>(c.seed));
  GameObject* env = Node(w, nullptr, "Env");
  out.root = env;
  const float extentX = Pitch(c) * c.blocksX, extentZ = Pitch(c) * c.blocksZ;

  // The longer side counts for both axes, so the play area is a square. A grid 256 long gives 128
  // + 130 = 258, and the ground below becomes 2 * (258 + 400) = 1316 wide.
  out.playHalfSize = std::max(extentX, extentZ) * 0.5f + kPlayMargin;
  // Solid ground far past the edge of the play area: nothing driven or flown there finds an end.
  const float groundSize = 2.f * (out.playHalfSize + kGroundBeyondPlay);
  // The slab is 2 thick and centred at -1, which puts its top at y = 0, the level the other
  // heights here are measured from.
  GameObject* ground = Node(w, env, "Ground", {0.f, -1.f, 0.f});
  Solid(ground, {groundSize, 2.f, groundSize});
  Box(w, env, "Outskirts", {0.f, -0.01f, 0.f}, {extentX + 120.f, 0.02f, extentZ + 120.f}, Rgb(0.33f, 0.46f, 0.28f));
  BuildStreets(w, env, c);

  GameObject* blocks = Node(w, env, "Blocks");
  int buildings = 0;
  for (int bx = 0; bx < c.blocksX; ++bx) {
    for (int bz = 0; bz < c.blocksZ; ++bz) {
      const float cx = BlockCentre(c, c.blocksX, bx), cz = BlockCentre(c, c.blocksZ, bz);
      // The negative margin drops a block only when its centre is more than a quarter block inside
      // the lake. A block nearer the shore is still built, and a dropped one takes no random
      // numbers.
      if (InWater(c, cx, cz, -c.blockSize * 0.25f)) continue;
      BuildBlock(w, blocks, c, rng, cx, cz, buildings);
    }
  }
  BuildSkyline(w, env, rng, std::max(extentX, extentZ) * 0.5f, out.playHalfSize);

  BuildWater(w, env, c);
  GameObject* ramps = Node(w, env, "Ramps");
  for (size_t i = 0; i < c.ramps.size(); ++i) BuildRamp(w, ramps, c.ramps[i], static_cast<int>(i));
  GameObject* pads = Node(w, env, "Landing pads");
  for (size_t i = 0; i < c.landingPads.size(); ++i) BuildLandingPad(w, pads, c.landingPads[i], static_cast<int>(i), out);
  GameObject* coins = Node(w, env, "Coins");
  for (size_t i = 0; i < c.coins.size(); ++i) BuildCoin(w, coins, c.coins[i], static_cast<int>(i));
  BuildTraffic(w, env, c, rng, out);
  BuildParkedCars(w, env, c, rng);

  // Ordered by x street, then by z street: crossing (i, k) has index i * (blocksZ + 1) + k.
  for (int i = 0; i <= c.blocksX; ++i)
    for (int k = 0; k <= c.blocksZ; ++k) out.crossings.push_back({StreetLine(c, c.blocksX, i), 0.f, StreetLine(c, c.blocksZ, k)});
  return out;
}

}  // namespace content
