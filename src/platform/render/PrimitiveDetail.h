#pragma once
// How finely the round built-in shapes (sphere, capsule, cylinder) are drawn for the size they
// come out at in a view. Each is a polygon turned around its Y axis; the full shape's 24 segments
// keep a big sphere's outline round, but a lamp post a few pixels wide gets the same 24 and so
// costs the driver's vertex work and binning for nothing. A coarser level is chosen when its
// outline (the polygon's edges, inside the true circle) stays within a fraction of a pixel of the
// true one, so its edges cover the same pixel centres nearly everywhere. No GL here.
#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace sf {

class PrimitiveDetail {
public:
  /// Levels of every round shape: 0 is the full shape, kLevels - 1 the coarsest.
  static constexpr int kLevels = 5;
  /// How far, in pixels, the world's picture and the minimap let a coarser outline fall inside
  /// the true one. A quarter of a pixel would look the same, but along a long straight edge (a
  /// pole) it moves whole runs of pixels over together: a sixteenth changes single pixels at most.
  static constexpr float kOutlineError = 1.f / 16.f;
  /// The same for the sun's map, in its texels. Near the camera one texel of the map spans
  /// several pixels of the picture, so a caster's outline is magnified there: at a sixteenth of a
  /// texel, the casters the 20 and 16 segment levels would make coarser change the shadows on the
  /// robot's own body close up. A quarter of that leaves them as they were.
  static constexpr float kShadowOutlineError = kOutlineError / 4.f;

  /// Segments around the Y axis of a level (24, 20, 16, 12, 8: each a multiple of four, so every level
  /// reaches the same bounds along X and Z). Levels out of range are clamped.
  static int Segments(int level);
  /// Rings from pole to pole of a sphere at a level (a capsule's two halves share them), in
  /// proportion to the segments and always even, so the equator is a ring.
  static int Rings(int level);
  /// The shapes drawn in levels: sphere, capsule and cylinder.
  static bool HasLevels(Primitive primitive);
  /// How far a level's outline falls inside the true circle at most, as a share of the radius:
  /// around the axis (between two segments), and along a sphere's profile (between two rings).
  static float AroundError(int level);
  static float ProfileError(int level);

  /// How a view turns metres into pixels.
  struct Lens {
    bool perspective = false;
    /// Perspective: the focal length in pixels (viewport height / (2 tan(vertical fov / 2)));
    /// looking along a direction (the sun, the map): pixels per metre. 0 or less: every shape
    /// is drawn full.
    float pixels = 0.f;
    glm::vec3 eye{0.f};                   ///< perspective: the camera, world metres
    glm::vec3 forward{0.f, 0.f, 1.f};     ///< perspective: the way it looks, unit length
  };
  /// The most pixels a metre spans anywhere in the world box (centre, half extents), in any
  /// direction: in perspective f * d / z^2 at its nearest depth z and farthest distance d (a
  /// shape off the view's axis stretches away from it). Unbounded (full detail) when the box
  /// reaches the camera's plane.
  static float PixelsPerMetre(const Lens& lens, const glm::vec3& centre, const glm::vec3& half);
  /// The coarsest level of `primitive` (as placed by `world`, its unit shape scaled by the
  /// matrix's columns) whose outline falls at most `maxError` pixels inside the true one where a
  /// metre spans `pixelsPerMetre` pixels; the full shape when no coarser one does. The radius
  /// around the axis comes from the X and Z columns; a sphere's and a capsule's rounded profile
  /// also from the Y column. 0 for shapes without levels.
  static int Level(Primitive primitive, const glm::mat4& world, float pixelsPerMetre, float maxError);
};

}  // namespace sf
