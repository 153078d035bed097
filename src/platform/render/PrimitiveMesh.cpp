/*
 * Builds positions, normals and triangle indices for the built-in shapes. Build turns a level into
 * segment and ring counts and passes them to one shape function, which appends quads, surfaces of
 * revolution or discs to a single MeshData. Those helpers do not settle the winding; they only
 * have to supply normals that point out of the shape, because OrientTriangles runs last and turns
 * the triangles to match them.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/PrimitiveDetail.h"

namespace sf {
namespace {

// The corners must go around the face, since the two triangles share the diagonal from a to c.
// Every quad adds four vertices of its own, so faces that meet at an edge keep separate flat
// normals.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const glm::vec3& p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: its normal and two in-plane axes; the corners go around the face.
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // The helper axis must not be parallel to n, or the cross product would be zero. For n = (1,
    // 0, 0) it is Y, v becomes (0, 0, 1) and the first corner is (0.5, 0.5, 0.5).
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * h;
    AddQuad(m, c + (u + v) * h, c + (u - v) * h, c + (-u - v) * h, c + (-u + v) * h, n);
  }
  return m;
}

// A surface of revolution around Y: `profile(t)` gives (radius, y) and the normal's (radial, y)
// for t in 0..1 from bottom to top, in `segments` steps around.
template <class Profile>
void AddRevolution(MeshData& m, int segments, int steps, Profile profile) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    glm::vec2 p, n;
    profile(t, p, n);
    // The last vertex of a row repeats the place of the first, so the index arithmetic below needs
    // no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const float ca = std::cos(a), sa = std::sin(a);
      m.positions.emplace_back(p.x * ca, p.y, p.x * sa);
      m.normals.push_back(glm::normalize(glm::vec3(n.x * ca, n.y, n.x * sa)));
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int i = 0; i < steps; ++i) {
    for (int s = 0; s < segments; ++s) {
      // a and b are neighbours in one row, c and d lie above them in the next. With 24 segments a
      // row has 25 vertices, so i = 1, s = 0 gives 25, 26, 50 and 51 past base.
      const uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  }
}

// The rim is not shared with the side wall, so the edge stays sharp. Triangles are listed in the
// order that faces down whatever `facing` is; OrientTriangles then flips those of a disc whose
// normals point up.
void AddDisc(MeshData& m, int segments, float y, float radius, float facing) {
  const auto centre = static_cast<uint32_t>(m.positions.size());
  m.positions.emplace_back(0.f, y, 0.f);
  m.normals.emplace_back(0.f, facing, 0.f);
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    m.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    m.normals.emplace_back(0.f, facing, 0.f);
  }
  for (int s = 0; s < segments; ++s) {
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
}

MeshData Sphere(int segments, int rings) {
  MeshData m;
  AddRevolution(m, segments, rings, [](float t, glm::vec2& p, glm::vec2& n) {
    const float phi = (t - 0.5f) * glm::pi<float>();
    n = {std::cos(phi), std::sin(phi)};
    p = n * 0.5f;
  });
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  AddRevolution(m, segments, 1, [](float t, glm::vec2& p, glm::vec2& n) {
    p = {0.5f, -1.f + 2.f * t};
    n = {1.f, 0.f};
  });
  AddDisc(m, segments, 1.f, 0.5f, 1.f);
  AddDisc(m, segments, -1.f, 0.5f, -1.f);
  return m;
}

MeshData Capsule(int segments, int rings) {
  MeshData m;
  // Bottom half sphere, the straight side, top half sphere; one profile so the seams share rows.
  const int half = rings / 2;
  // The extra step is the straight side. With 8 rings half is 4 and steps is 9: rows 0 to 4 curve
  // around y = -0.5, rows 5 to 9 around y = 0.5, and rows 4 and 5 both have radius 0.5. Fewer than
  // 2 rings would make half zero and the divisions below invalid.
  const int steps = 2 * half + 1;
  AddRevolution(m, segments, steps, [=](float t, glm::vec2& p, glm::vec2& n) {
    // Rounding recovers the row number; plain truncation could drop to the row before when t *
    // steps lands just under a whole number.
    const int i = static_cast<int>(std::lround(t * steps));
    if (i <= half) {
      const float phi = (static_cast<float>(i) / half - 1.f) * glm::half_pi<float>();
      n = {std::cos(phi), std::sin(phi)};
      p = n * 0.5f + glm::vec2(0.f, -0.5f);
    } else {
      const float phi = (static_cast<float>(i - half - 1) / half) * glm::half_pi<float>();
      n = {std::cos(phi), std::sin(phi)};
      p = n * 0.5f + glm::vec2(0.f, 0.5f);
    }
  });
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
  return m;
}

}  // namespace

MeshData PrimitiveMesh::Build(Primitive primitive, int level) {
  const int segments = PrimitiveDetail::Segments(level), rings = PrimitiveDetail::Rings(level);
  MeshData m;
  switch (primitive) {
    case Primitive::Box: m = Box(); break;
    case Primitive::Sphere: m = Sphere(segments, rings); break;
    case Primitive::Cylinder: m = Cylinder(segments); break;
    case Primitive::Capsule: m = Capsule(segments, rings); break;
    case Primitive::Plane: m = Plane(); break;
    case Primitive::Mesh: return m;
  }
  OrientTriangles(m);
  return m;
}

void PrimitiveMesh::OrientTriangles(MeshData& mesh) {
  // With world and window both left-handed, a triangle is clockwise seen from the front exactly
  // when cross(b - a, c - a) points out of the front.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[i]];
    const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
    const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
    const glm::vec3 n = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                        mesh.normals[mesh.indices[i + 2]];
    // Only the sign matters, so the summed normals need no normalising. Swapping two indices
    // reverses the winding and leaves shared vertices alone; a triangle with no area gives 0 and
    // stays as it is.
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.f) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

}  // namespace sf
