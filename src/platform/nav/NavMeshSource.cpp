/*
 * Collects boxes and meshes into one list of world-space vertices and triangle indices, with
 * bounds that grow as vertices arrive. Indices count from the start of the shared list, so each
 * added shape offsets its own by the number of vertices already there. Both kinds of input are
 * wound to face outward before their indices are stored: a box checks each triangle against its
 * face normal, a mesh is judged as a whole.
 */
#include "platform/nav/NavMeshSource.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"

namespace sf {

void NavMeshSource::AddVertex(glm::vec3 v) {
  // The first vertex replaces the zero bounds; merging with them would stretch the bounds to the
  // origin.
  if (vertices_.empty()) {
    min_ = max_ = v;
  } else {
    min_ = glm::min(min_, v);
    max_ = glm::max(max_, v);
  }
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
}

void NavMeshSource::AddBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation) {
  // A negative half size would mirror the corners, so only its magnitude is used.
  const glm::vec3 h = glm::abs(halfExtents);
  const int base = int(vertices_.size() / 3);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the +x, +y and +z sides: corner 5 (binary 101) is (+x, -y, +z).
    const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    AddVertex(centre + rotation * corner);
  }
  // Each face as two triangles, wound so that the normal points out of the box.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  static const glm::vec3 kNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                        {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
  auto vertex = [&](int i) {
    const size_t k = size_t(base + i) * 3;
    return glm::vec3(vertices_[k], vertices_[k + 1], vertices_[k + 2]);
  };
  for (int f = 0; f < 6; ++f) {
    const glm::vec3 outward = rotation * kNormals[f];
    const int* q = kFaces[f];
    const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    for (const auto& t : tris) {
      const glm::vec3 n = glm::cross(vertex(t[1]) - vertex(t[0]), vertex(t[2]) - vertex(t[0]));
      // The sign test settles the winding whatever order the table gives. For an unrotated box of
      // half size 1, corners 0, 2, 6 of the -x face give the cross product (4, 0, 0); its dot with
      // (-1, 0, 0) is -4, so the triangle is stored as 0, 6, 2.
      if (glm::dot(n, outward) >= 0.0f)
        indices_.insert(indices_.end(), {base + t[0], base + t[1], base + t[2]});
      else
        indices_.insert(indices_.end(), {base + t[0], base + t[2], base + t[1]});
    }
  }
}

void NavMeshSource::AddTriangles(const std::vector<glm::vec3>& vertices,
                                 const std::vector<uint32_t>& indices) {
  AddTriangles(vertices, indices, glm::vec3(0.0f), glm::identity<glm::quat>(), glm::vec3(1.0f));
}

void NavMeshSource::AddTriangles(const std::vector<glm::vec3>& vertices,
                                 const std::vector<uint32_t>& indices, glm::vec3 position,
                                 glm::quat rotation, glm::vec3 scale) {
  std::vector<glm::vec3> world;
  world.reserve(vertices.size());
  for (const glm::vec3& v : vertices) world.push_back(position + rotation * (v * scale));

  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  bool dropped = indices.size() % 3 != 0;
  // A trailing one or two indices are never read: with 7 indices the loop takes those at 0 and 3,
  // then stops.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= world.size() || indices[i + 1] >= world.size() ||
        indices[i + 2] >= world.size()) {
      dropped = true;
      continue;
    }
    kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  if (dropped)
    Debug::LogWarning("Navigation: a mesh has indices past its vertices or a count that is not "
                      "a multiple of 3; those triangles are left out of the navmesh.");
  // Returns before any vertex is added, so a mesh without usable triangles leaves the bounds
  // alone.
  if (kept.empty()) return;

  // Which way is the mesh wound? A closed mesh tells by the sign of its volume; an open one
  // (ground, ramps) by the sign of the area it shows to the sky.
  glm::vec3 centroid(0.0f), mn = world[kept[0]], mx = world[kept[0]];
  for (uint32_t i : kept) {
    centroid += world[i];
    mn = glm::min(mn, world[i]);
    mx = glm::max(mx, world[i]);
  }
  centroid /= float(kept.size());
  double volume = 0.0, upArea = 0.0;
  for (size_t i = 0; i < kept.size(); i += 3) {
    const glm::vec3 a = world[kept[i]] - centroid, b = world[kept[i + 1]] - centroid,
                    c = world[kept[i + 2]] - centroid;
    // Sums signed tetrahedra from the centroid to each triangle; outward winding gives a positive
    // total. Working on placed vertices also catches a mesh mirrored by a negative scale.
    volume += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    upArea += double(glm::cross(b - a, c - a).y) * 0.5;
  }
  const glm::vec3 size = mx - mn;
  const double boxVolume = double(size.x) * double(size.y) * double(size.z);
  // A flat 10 by 10 ground has zero volume, which fails the 1e-6 floor, so its upward area decides
  // instead.
  const bool closed = std::abs(volume) > std::max(1e-3 * boxVolume, 1e-6);
  const bool flip = closed ? volume < 0.0 : upArea < 0.0;

  const int base = int(vertices_.size() / 3);
  // All vertices are added, even unreferenced ones, so the kept indices need only the base offset.
  for (const glm::vec3& v : world) AddVertex(v);
  for (size_t i = 0; i < kept.size(); i += 3) {
    const int a = base + int(kept[i]), b = base + int(kept[i + 1]), c = base + int(kept[i + 2]);
    if (flip) indices_.insert(indices_.end(), {a, c, b});
    else indices_.insert(indices_.end(), {a, b, c});
  }
}

void NavMeshSource::Clear() {
  vertices_.clear();
  indices_.clear();
  min_ = max_ = glm::vec3(0.0f);
}

}  // namespace sf
