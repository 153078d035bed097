#pragma once
// The minimap's top-down view, drawn by the world renderer. The meshes that stand still (see
// StaticMeshTracker) are drawn once into a kept picture of the area the map can show, at the
// map's own pixel size, colour and depth; every frame a copy shader puts the map's square of it
// into the window pixel for pixel and only the rest is drawn over it, depth-tested: what moves,
// and still meshes too thin (under two map pixels) or sloping to come out right from a picture
// half a pixel off. Where a kept mesh moves, leaves or joins, just its patch of the picture is
// drawn again; a new scene, another map scale (window size, the map's world size), sun, ground
// or a replaced library mesh draws it all again. The kept part sits up to half a map pixel
// (0.4 m at the default scale) from the map's exact position; the rest is drawn exactly there.
//
// Desktop front end only; every call needs the window's GL context current.
#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/Letterbox.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/StaticMeshTracker.h"
#include "platform/render/RenderFrame.h"

namespace sf::desktop {

class MinimapPass {
public:
  /// The kept picture's size at most, in pixels across and in all (2 M pixels: 16 MB of colour
  /// and depth). A city larger than that at the map's scale is kept in part, a square around the
  /// map, drawn again around the map whenever the map leaves it.
  static constexpr int kMaxSide = 2048;
  static constexpr int64_t kMaxPixels = int64_t{2} << 20;

  MinimapPass() = default;
  ~MinimapPass() = default;  // Shutdown() frees the GL objects while the context lives
  MinimapPass(const MinimapPass&) = delete;
  MinimapPass& operator=(const MinimapPass&) = delete;

  /// Before the frame's instances are uploaded: follows the frame's meshes, decides what is drawn
  /// into the kept picture and what afresh, and appends those instances to the renderer's list.
  void Prepare(Renderer& r, const RenderFrame& f, const Letterbox& box);
  /// After the upload, early in the frame: brings the kept picture up to date, so a software
  /// rasteriser has drawn it long before Draw() copies from it (a draw that samples a picture
  /// still being drawn waits for it there).
  void DrawKept(Renderer& r, const RenderFrame& f);
  /// After the world: draws the map into the window, from the kept picture where there is one.
  void Draw(Renderer& r, const RenderFrame& f);
  void Shutdown();
  /// Off: every mesh is drawn afresh every frame (the kept picture is dropped).
  void SetCached(bool on);

private:
  using Key = std::array<float, 21>;
  struct Target {
    unsigned fbo = 0, colour = 0, depth = 0;  ///< framebuffer, colour and depth textures
    int width = 0, height = 0;
    bool failed = false;  ///< the driver refused this size (logged once)
  };
  struct Repair {
    int x = 0, y = 0, width = 0, height = 0;  ///< pixels of the kept picture
    std::vector<Renderer::Batch> batches;
  };

  /// The ground an instance's bounds cover, seen from above.
  static GroundArea AreaOf(const MeshInstance& inst, const Renderer::GpuMesh& mesh);
  Key KeyOf(const RenderFrame& f, const Renderer& r, float density) const;
  /// Appends the instances at `picks` (indices into f.meshes) to r's list as batches, in one
  /// order that does not depend on the frame (so a patch draws its meshes as the whole did).
  void AppendBatches(Renderer& r, const RenderFrame& f, const std::vector<size_t>& picks,
                     std::vector<Renderer::Batch>& out) const;
  /// Plans the kept picture's work for this frame; false when the map is drawn afresh instead.
  bool PlanCache(Renderer& r, const RenderFrame& f, const StaticMeshTracker::Changes& changes, float density);
  /// Looking straight down on `shown` (world X and Z) from a fixed height over the ground.
  static glm::mat4 Projection(const GroundArea& shown, float groundHeight);
  /// The ground covered by pixels [x0, x0 + width) x [y0, y0 + height) of the world's map grid.
  GroundArea GridArea(int x0, int y0, int width, int height) const;
  /// f.meshes[i]'s area when it is kept and drawn into the kept picture (level, not too thin, not
  /// a library mesh, which may slope), else nullptr.
  const GroundArea* InPicture(const RenderFrame& f, size_t i) const;
  bool EnsureTarget(Target& t, int width, int height);
  /// Builds the copy shader the first time; false (logged once) when the driver cannot.
  bool CopyReady();
  void FreeTarget(Target& t);
  void DrawGroundAndBatches(Renderer& r, const RenderFrame& f, const glm::mat4& viewProj, glm::vec2 centre,
                            float extent, const std::vector<Renderer::Batch>& batches, int& triangles);

  StaticMeshTracker tracker_;
  bool cached_ = true;
  // This frame's plan (Prepare) for Draw.
  bool active_ = false;
  bool fromCache_ = false;
  bool rebuild_ = false;
  float density_ = 0.f;  ///< map pixels per metre
  int mapX_ = 0, mapY_ = 0, mapW_ = 0, mapH_ = 0;  ///< the map in window pixels, bottom-left origin
  GroundArea shown_;                                ///< the map's square on the ground, world X and Z
  int viewX_ = 0, viewY_ = 0;                       ///< its bottom-left on the world's pixel grid
  std::vector<Renderer::Batch> full_, live_;
  std::vector<Repair> repairs_;
  // The kept picture: its bottom-left on the world's pixel grid, and what it was drawn with.
  Target cache_;
  GlProgram copyProgram_;
  bool copyFailed_ = false;
  bool cacheValid_ = false;
  bool partial_ = false;   ///< the kept picture holds only the part of the city around the map
  bool tooLarge_ = false;  ///< the driver's largest picture is smaller than the map; logged once
  int cacheX_ = 0, cacheY_ = 0;
  Key cacheKey_{}, lastKey_{};
  bool keySeen_ = false;
  int keyStill_ = 0;  ///< frames the key has not changed
  int maxSide_ = 0;   ///< the largest side the driver and kMaxSide allow (asked once)
};

}  // namespace sf::desktop
