#pragma once
// What a front end draws for one frame of the world, as plain data. The scene side fills it (from
// its cameras, mesh renderers and lights); the desktop renderer reads it and nothing else, so a
// frame can also be built by hand in a test.
//
// World coordinates are left-handed with Y up: +X right, +Y up, +Z forward. A camera with the
// identity rotation looks along +Z with +X to the right of the picture. Distances are metres,
// colours are linear RGB(A) in 0..1.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/DesignRect.h"

namespace sf {

/// The shapes every renderer can draw, centred on the origin: a 1 m box, a sphere of 0.5 m radius,
/// a cylinder and a capsule along Y, 2 m tall with 0.5 m radius, and a 10 m x 10 m plane in XZ
/// facing +Y. Scale them with the instance's world matrix. `Mesh` means the instance's `meshId`
/// names a mesh in the MeshLibrary.
enum class Primitive : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Mesh };

/// Part of the window a camera draws into, as fractions of the picture (0..1), origin at the
/// bottom-left corner.
struct ViewRect {
  float x = 0.f;       ///< left edge, fraction of the picture width
  float y = 0.f;       ///< bottom edge, fraction of the picture height
  float width = 1.f;   ///< fraction of the picture width
  float height = 1.f;  ///< fraction of the picture height
};

struct RenderCamera {
  glm::vec3 position{0.f};                               ///< world metres
  glm::quat rotation = glm::identity<glm::quat>();       ///< looks along rotation * +Z
  float fieldOfView = 60.f;                              ///< vertical, degrees
  float nearClip = 0.3f;                                 ///< metres
  float farClip = 1000.f;                                ///< metres
  ViewRect rect;                                         ///< where on the picture it draws
  glm::vec3 skyColour{0.42f, 0.62f, 0.88f};              ///< sky straight up
  glm::vec3 horizonColour{0.78f, 0.85f, 0.92f};          ///< sky at the horizon
};

struct DirectionalLight {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.f, 0.6f));  ///< way the light travels
  glm::vec3 colour{1.f, 0.96f, 0.9f};
  float intensity = 1.f;  ///< multiplies colour
};

/// Linear distance fog: none up to `start`, full `colour` from `end` on (metres from the camera).
struct Fog {
  bool enabled = true;
  glm::vec3 colour{0.78f, 0.85f, 0.92f};
  float start = 60.f;  ///< metres
  float end = 300.f;   ///< metres
};

/// A flat ground at a height with grid lines, so motion reads even on an empty level.
struct Ground {
  bool enabled = true;
  float height = 0.f;                       ///< world Y, metres
  glm::vec3 colour{0.36f, 0.40f, 0.36f};    ///< between the lines
  glm::vec3 lineColour{0.26f, 0.29f, 0.26f};
  float cellSize = 4.f;                     ///< metres between lines
};

struct MeshInstance {
  Primitive primitive = Primitive::Box;
  int meshId = -1;                          ///< MeshLibrary id when primitive is Mesh
  glm::mat4 world{1.f};                     ///< local to world (position, rotation, scale)
  glm::vec4 colour{1.f};                    ///< alpha below 1 draws see-through
  bool castsShadow = true;
  /// The drawing object's id, the same in every frame while it lives and never reused; 0 for an
  /// instance with no lasting identity (always drawn afresh, never kept between frames).
  uint64_t id = 0;
};

/// A camera-facing coloured square (sparks, smoke, muzzle flashes).
struct Particle {
  glm::vec3 position{0.f};  ///< world metres, the square's centre
  float size = 0.2f;        ///< edge length, metres
  glm::vec4 colour{1.f};
};

/// A glowing streak (a tracer): a camera-facing ribbon from `tail` to `head`, brightest and full
/// width at the head, fading to nothing at the tail. Drawn additively, so it glows over the scene.
struct Streak {
  glm::vec3 head{0.f};   ///< world metres, the bright end
  glm::vec3 tail{0.f};   ///< world metres, the faded end
  float width = 0.12f;   ///< metres across at the head
  glm::vec4 colour{1.f}; ///< alpha scales the glow
};

/// A bar floating in the world (an enemy's health): camera-facing, `width` x `height` metres
/// centred on `position`, filled from the left to `fill`.
struct WorldBar {
  glm::vec3 position{0.f};          ///< world metres, the bar's centre
  float width = 1.6f;               ///< metres
  float height = 0.2f;              ///< metres
  float fill = 1.f;                 ///< 0..1 of the width filled
  glm::vec4 fillColour{0.3f, 0.9f, 0.3f, 1.f};
  glm::vec4 backColour{0.f, 0.f, 0.f, 0.6f};
};

struct MinimapMarker {
  enum class Kind : uint8_t { Player, Enemy, Other };
  Kind kind = Kind::Other;
  glm::vec3 position{0.f};  ///< world metres (only X and Z matter)
  float heading = 0.f;      ///< degrees clockwise from +Z seen from above (the player's arrow)
  glm::vec4 colour{1.f};
};

/// A top-down orthographic view centred on a followed point, drawn in a corner of the screen.
/// North (+Z) is up on the map and +X is to the right.
struct MinimapView {
  bool enabled = false;
  glm::vec3 target{0.f};                     ///< world point at the map's centre
  float worldSize = 80.f;                    ///< metres shown across the map
  DesignRect rect{1280.f - 220.f, 20.f, 200.f, 200.f};  ///< where it sits, design pixels
  std::vector<MinimapMarker> markers;
};

struct RenderFrame {
  bool drawWorld = true;  ///< false when no camera is enabled: only the UI shows, over black
  RenderCamera camera;
  DirectionalLight light;
  glm::vec3 ambient{0.38f, 0.40f, 0.46f};  ///< light from every side
  Fog fog;
  Ground ground;
  std::vector<MeshInstance> meshes;
  std::vector<Particle> particles;
  std::vector<Streak> streaks;
  std::vector<WorldBar> bars;
  MinimapView minimap;
};

}  // namespace sf
