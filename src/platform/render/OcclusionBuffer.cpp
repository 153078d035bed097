#include "platform/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

namespace sf {
namespace {

constexpr float kNothingCovers = std::numeric_limits<float>::infinity();

// Corner i of a box has bit 0 for +x, bit 1 for +y, bit 2 for +z. Each face: the axis it faces,
// the sign, and its corners in order around it.
struct BoxFace {
  int axis;
  float sign;
  int corners[4];
};
constexpr BoxFace kBoxFaces[6] = {
    {0, 1.f, {1, 3, 7, 5}}, {0, -1.f, {0, 4, 6, 2}}, {1, 1.f, {2, 6, 7, 3}},
    {1, -1.f, {0, 1, 5, 4}}, {2, 1.f, {4, 5, 7, 6}}, {2, -1.f, {0, 2, 3, 1}},
};

void BoxCorners(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half, glm::vec3 out[8]) {
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
    out[i] = glm::vec3(world * glm::vec4(centre + half * s, 1.f));
  }
}

float Cross2d(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Convex hull of up to eight points, counter-clockwise (the picture's y runs up); returns the count.
int ConvexHull(const glm::vec2 in[8], glm::vec2 out[16]) {
  glm::vec2 p[8];
  std::copy(in, in + 8, p);
  std::sort(p, p + 8, [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  int k = 0;
  for (int i = 0; i < 8; ++i) {  // lower chain
    while (k >= 2 && Cross2d(out[k - 1] - out[k - 2], p[i] - out[k - 2]) <= 0.f) --k;
    out[k++] = p[i];
  }
  for (int i = 6, lower = k + 1; i >= 0; --i) {  // upper chain
    while (k >= lower && Cross2d(out[k - 1] - out[k - 2], p[i] - out[k - 2]) <= 0.f) --k;
    out[k++] = p[i];
  }
  return k - 1;  // the last point repeats the first
}

// Depth over the picture of the plane through a face: depth = a x + b y + c. Perspective keeps
// normalised depth affine across the picture on any world plane. False when the face is seen
// edge on (it then decides no pixel).
bool DepthPlane(const glm::vec2 s[4], const float d[4], glm::vec3& plane) {
  static constexpr int kTriples[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
  float best = 0.f;
  int pick = -1;
  for (int t = 0; t < 4; ++t) {
    const auto& [i, j, k] = kTriples[t];
    const float area = std::abs(Cross2d(s[j] - s[i], s[k] - s[i]));
    if (area > best) {
      best = area;
      pick = t;
    }
  }
  if (pick < 0 || best < 1e-4f) return false;
  const auto& [i, j, k] = kTriples[pick];
  const glm::vec2 e1 = s[j] - s[i], e2 = s[k] - s[i];
  const float dz1 = d[j] - d[i], dz2 = d[k] - d[i];
  const float denom = Cross2d(e1, e2);
  plane.x = (dz1 * e2.y - dz2 * e1.y) / denom;
  plane.y = (dz2 * e1.x - dz1 * e2.x) / denom;
  plane.z = d[i] - plane.x * s[i].x - plane.y * s[i].y;
  return true;
}

}  // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProj, const glm::vec3& eye, int width, int height) {
  Reset(viewProj, glm::vec4(eye, 1.f), width, height);
}

void OcclusionBuffer::BeginOrthographic(const glm::mat4& viewProj, const glm::vec3& direction, int width, int height) {
  Reset(viewProj, glm::vec4(-direction, 0.f), width, height);
}

void OcclusionBuffer::Reset(const glm::mat4& viewProj, const glm::vec4& viewer, int width, int height) {
  viewProj_ = viewProj;
  viewer_ = viewer;
  width_ = std::clamp(width, 1, 1024);
  height_ = std::clamp(height, 1, 1024);
  occluders_ = 0;
  depth_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kNothingCovers);
}

bool OcclusionBuffer::Project(const glm::vec3 corners[8], Projected& out) const {
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 clip = viewProj_ * glm::vec4(corners[i], 1.f);
    if (!(clip.w > 1e-6f) || !(clip.z > -clip.w)) return false;
    const float inv = 1.f / clip.w;
    out.screen[i] = {(clip.x * inv * 0.5f + 0.5f) * static_cast<float>(width_),
                     (clip.y * inv * 0.5f + 0.5f) * static_cast<float>(height_)};
    out.depth[i] = clip.z * inv;
  }
  return true;
}

int OcclusionBuffer::FrontPlanes(const glm::mat3& linear, const glm::mat4& world, const glm::vec3& centre,
                                 const glm::vec3& half, const Projected& p, glm::vec3 planes[3]) const {
  const glm::mat3 normals = glm::inverseTranspose(linear);
  int count = 0;
  for (const BoxFace& face : kBoxFaces) {
    glm::vec3 axis(0.f);
    axis[face.axis] = face.sign;
    const glm::vec3 faceCentre(world * glm::vec4(centre + half * axis, 1.f));
    if (glm::dot(normals * axis, glm::vec3(viewer_) - viewer_.w * faceCentre) <= 0.f) continue;  // turned away
    glm::vec2 s[4];
    float d[4];
    for (int c = 0; c < 4; ++c) {
      s[c] = p.screen[face.corners[c]];
      d[c] = p.depth[face.corners[c]];
    }
    if (count < 3 && DepthPlane(s, d, planes[count])) ++count;
  }
  return count;
}

bool OcclusionBuffer::AddOccluder(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half) {
  if (depth_.empty()) return false;
  const glm::mat3 linear(world);
  const float det = glm::determinant(linear);
  if (!(det > 1e-9f) || !(half.x > 0.f && half.y > 0.f && half.z > 0.f)) return false;
  glm::vec3 corners[8];
  BoxCorners(world, centre, half, corners);
  Projected p;
  if (!Project(corners, p)) return false;

  // A ray through the box enters it on the last of the faces turned to the viewer that it
  // crosses: the visible depth along it is the largest of those faces' plane depths.
  glm::vec3 planes[3];
  const int planeCount = FrontPlanes(linear, world, centre, half, p, planes);
  float nearest = kNothingCovers, farthest = -kNothingCovers;
  for (int i = 0; i < 8; ++i) {
    nearest = std::min(nearest, p.depth[i]);
    farthest = std::max(farthest, p.depth[i]);
  }
  if (planeCount == 0) return false;
  // Always three planes (a repeated one changes no maximum), so the loop over the cells' corners
  // below runs without a branch per plane.
  for (int k = planeCount; k < 3; ++k) planes[k] = planes[0];

  glm::vec2 hull[16];
  const int n = ConvexHull(p.screen, hull);
  if (n < 3) return false;
  glm::vec2 lo = hull[0], hi = hull[0];
  for (int i = 1; i < n; ++i) {
    lo = glm::min(lo, hull[i]);
    hi = glm::max(hi, hull[i]);
  }
  // Cell corners sit on whole numbers; only cells with all four corners in the hull are covered.
  const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y)));
  const int x1 = std::min(width_, static_cast<int>(std::floor(hi.x)));
  const int y1 = std::min(height_, static_cast<int>(std::floor(hi.y)));
  if (x1 <= x0 || y1 <= y0) return false;
  const int nx = x1 - x0 + 1, ny = y1 - y0 + 1;
  cornerDepth_.resize(static_cast<size_t>(nx) * static_cast<size_t>(ny));
  for (int y = 0; y < ny; ++y) {
    // Where this row of corners lies inside the hull: each edge keeps one side of it, the corners
    // with cross(b - a, q - a) >= 0 (a hair narrower, so rounding never widens the cover).
    const float qy = static_cast<float>(y0 + y);
    float from = static_cast<float>(x0), to = static_cast<float>(x1);
    for (int e = 0; e < n; ++e) {
      const glm::vec2 a = hull[e], d = hull[e + 1 == n ? 0 : e + 1] - a;
      const float slope = -d.y, offset = d.x * (qy - a.y) + d.y * a.x;  // inside: slope x + offset >= 0
      if (slope > 0.f) from = std::max(from, -offset / slope + 1e-4f);
      else if (slope < 0.f) to = std::min(to, -offset / slope - 1e-4f);
      else if (offset < 0.f) to = from - 1.f;
    }
    float* row = &cornerDepth_[static_cast<size_t>(y) * nx];
    std::fill(row, row + nx, kNothingCovers);
    const int first = std::max(x0, static_cast<int>(std::ceil(from)));
    const int last = std::min(x1, static_cast<int>(std::floor(to)));
    for (int x = first; x <= last; ++x) {
      const float qx = static_cast<float>(x);
      float z = nearest;  // never nearer than the box itself, whatever the rounding
      for (const glm::vec3& q : planes) z = std::max(z, q.x * qx + q.y * qy + q.z);
      row[x - x0] = std::min(z, farthest);
    }
  }
  for (int y = 0; y + 1 < ny; ++y) {
    for (int x = 0; x + 1 < nx; ++x) {
      const float* row = &cornerDepth_[static_cast<size_t>(y) * nx + x];
      const float z = std::max({row[0], row[1], row[nx], row[nx + 1]});
      float& cell = depth_[static_cast<size_t>(y0 + y) * width_ + (x0 + x)];
      cell = std::min(cell, z);  // an uncovered corner leaves the cell as it was
    }
  }
  ++occluders_;
  return true;
}

// The default margin is eight steps of a 24-bit depth buffer, so rounding in the GPU's depth can
// never let a mesh called hidden win a pixel (4 mm at 50 m, 15 cm at 300 m with the game's clip
// range).
bool OcclusionBuffer::Hidden(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half,
                             float margin) const {
  if (depth_.empty() || occluders_ == 0) return false;
  const glm::vec3 size = glm::abs(half);
  glm::vec3 corners[8];
  BoxCorners(world, centre, size, corners);
  Projected p;
  if (!Project(corners, p)) return false;
  float nearest = p.depth[0], farthest = p.depth[0];
  for (int i = 1; i < 8; ++i) {
    nearest = std::min(nearest, p.depth[i]);
    farthest = std::max(farthest, p.depth[i]);
  }
  // Most meshes in view are not hidden: the cells under their corners tell at once (no depth the
  // box has there is beyond its farthest corner).
  for (int i = 0; i < 8; ++i) {
    const int x = static_cast<int>(std::floor(p.screen[i].x)), y = static_cast<int>(std::floor(p.screen[i].y));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
    if (!(depth_[static_cast<size_t>(y) * width_ + x] + margin < farthest)) return false;
  }
  // Where a line of sight meets the box it is no nearer than any of the box's faces turned to the
  // viewer (it crosses all of their planes on its way in), so within a cell the box lies behind
  // the largest of those planes' nearest depths over the cell: a long slab or a wide band of
  // windows is judged by its depth where it is, not by its nearest corner everywhere. The planes
  // are only worked out for a cell covered less near than the nearest corner.
  glm::vec3 planes[3];
  int planeCount = -1;
  const auto behindIn = [&](int x, int y) {
    if (planeCount < 0) {
      const glm::mat3 linear(world);
      planeCount = std::abs(glm::determinant(linear)) > 1e-9f && size.x > 0.f && size.y > 0.f && size.z > 0.f
                       ? FrontPlanes(linear, world, centre, size, p, planes)
                       : 0;
    }
    const float cx = static_cast<float>(x), cy = static_cast<float>(y);
    float behind = nearest;
    for (int k = 0; k < planeCount; ++k) {
      const glm::vec3& q = planes[k];
      behind = std::max(behind, q.x * cx + q.y * cy + q.z + std::min(q.x, 0.f) + std::min(q.y, 0.f));
    }
    return std::min(behind, farthest);
  };
  glm::vec2 lo = p.screen[0], hi = p.screen[0];
  for (int i = 1; i < 8; ++i) {
    lo = glm::min(lo, p.screen[i]);
    hi = glm::max(hi, p.screen[i]);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(hi.x)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(hi.y)));
  if (x1 <= x0 || y1 <= y0) return false;  // off the picture: the frustum test decides
  // The box's outline on the picture: a cell off it decides nothing even inside the bounding
  // rectangle (a turned box leaves the rectangle's corners empty). Worked out, like the planes,
  // only for a row with a cell that needs it.
  glm::vec2 hull[16];
  int hullCount = -1;
  const auto outlineRow = [&](int y, int& first, int& last) {
    if (hullCount < 0) hullCount = ConvexHull(p.screen, hull);
    first = x0;
    last = x1;
    if (hullCount < 3) return;  // flattened to a line or a point: the rectangle decides
    // The outline's edges clipped to the row of cells, a hair wider so rounding never narrows it.
    const float rowLo = static_cast<float>(y), rowHi = rowLo + 1.f;
    float from = kNothingCovers, to = -kNothingCovers;
    for (int e = 0; e < hullCount; ++e) {
      glm::vec2 a = hull[e], b = hull[e + 1 == hullCount ? 0 : e + 1];
      if (a.y > b.y) std::swap(a, b);
      if (b.y < rowLo || a.y > rowHi) continue;
      const float dy = b.y - a.y, ya = std::max(a.y, rowLo), yb = std::min(b.y, rowHi);
      const float xa = dy > 0.f ? a.x + (b.x - a.x) * (ya - a.y) / dy : a.x;
      const float xb = dy > 0.f ? a.x + (b.x - a.x) * (yb - a.y) / dy : b.x;
      from = std::min({from, xa, xb});
      to = std::max({to, xa, xb});
    }
    if (!(from <= to)) {  // the row misses the outline
      last = first;
      return;
    }
    first = std::max(x0, static_cast<int>(std::floor(from - 1e-3f)));
    last = std::min(x1, static_cast<int>(std::ceil(to + 1e-3f)));
  };
  for (int y = y0; y < y1; ++y) {
    const float* row = &depth_[static_cast<size_t>(y) * width_];
    int first = x0, last = x1;
    bool outlined = false;
    for (int x = x0; x < x1; ++x) {
      if (row[x] + margin < nearest) continue;  // covered nearer than any of the box
      if (!outlined) {
        outlineRow(y, first, last);
        outlined = true;
      }
      if (x < first || x >= last) continue;
      if (!(row[x] + margin < behindIn(x, y))) return false;
    }
  }
  return true;
}

}  // namespace sf
