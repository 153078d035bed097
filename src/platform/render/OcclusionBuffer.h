#pragma once
// A coarse depth picture of the biggest solid boxes in a view, drawn on the CPU, that tells which
// other meshes lie wholly behind them and need not be sent to the GPU. In a city most buildings
// stand behind nearer ones; a software rasteriser spends a large part of its frame on triangles
// and pixels the depth test then throws away.
//
// The test is conservative: a cell of the picture counts as covered only where a box covers all
// of it, at the farthest depth the box's visible surface reaches in the cell, and a mesh counts as
// hidden only when every cell its bounds' outline touches is covered nearer than the nearest depth
// those bounds can have in that cell.
// A mesh it calls hidden therefore fails the depth test at every pixel, whatever the resolution
// of the real picture; anything it cannot decide (crossing the near plane, off the picture) is
// visible.
#include <vector>

#include <glm/glm.hpp>

namespace sf {

class OcclusionBuffer {
public:
  /// Starts a perspective view: `viewProj` maps world points to OpenGL clip space, `eye` is the
  /// camera's world position, the picture is `width` x `height` cells (clamped to 1..1024).
  /// Nothing is covered yet.
  void Begin(const glm::mat4& viewProj, const glm::vec3& eye, int width, int height);
  /// The same for an orthographic view looking along `direction` (world, any length): the sun's
  /// view of its shadow casters, a map seen from straight above.
  void BeginOrthographic(const glm::mat4& viewProj, const glm::vec3& direction, int width, int height);

  /// Draws an opaque box into the picture: the box from `centre - half` to `centre + half` in the
  /// object space of `world`. Returns false (and draws nothing) when the box cannot hide anything
  /// reliably: a corner behind the near plane, a mirrored or flattened matrix, no area on the
  /// picture.
  bool AddOccluder(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half);

  /// True when the box (same form as above) lies wholly behind the occluders drawn so far, by more
  /// than `margin` of normalised depth (the default covers a 24-bit depth buffer's rounding; a pass
  /// that pushes surfaces back with a polygon offset needs that much more).
  static constexpr float kDepthMargin = 1e-6f;
  bool Hidden(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half,
              float margin = kDepthMargin) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Occluders drawn since Begin.
  int Occluders() const { return occluders_; }

private:
  struct Projected {
    glm::vec2 screen[8];  ///< cells from the picture's bottom-left corner
    float depth[8];       ///< OpenGL normalised depth, -1 at the near plane to 1 at the far one
  };
  /// Projects the box's corners; false when one is not in front of the near plane.
  bool Project(const glm::vec3 corners[8], Projected& out) const;

  /// Depth planes over the picture (see DepthPlane in the .cpp) of the box's faces turned to the
  /// viewer that are not seen edge on; returns how many (at most three).
  int FrontPlanes(const glm::mat3& linear, const glm::mat4& world, const glm::vec3& centre, const glm::vec3& half,
                  const Projected& p, glm::vec3 planes[3]) const;

  void Reset(const glm::mat4& viewProj, const glm::vec4& viewer, int width, int height);

  glm::mat4 viewProj_{1.f};
  /// Where the viewer is: (eye, 1) in a perspective view, (-direction, 0) in an orthographic one,
  /// so a face at p is turned to it where dot(normal, xyz - w p) > 0.
  glm::vec4 viewer_{0.f};
  int width_ = 0, height_ = 0;
  int occluders_ = 0;
  std::vector<float> depth_;  ///< per cell, the nearest covering depth; above 1 where uncovered
  // Scratch for the cell corners of one occluder (kept to spare an allocation per box).
  std::vector<float> cornerDepth_;
};

}  // namespace sf
