#pragma once
// Draws a RenderFrame with OpenGL 3.3: sky, ground grid, instanced meshes lit by the sun with an
// optional shadow map, distance fog, particles, tracers and health bars, and the minimap's
// top-down view. Desktop front
// end only; every call needs the window's GL context current.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/GlProgram.h"
#include "app/desktop/GpuWorkCounter.h"
#include "app/desktop/Letterbox.h"
#include "app/desktop/PictureCopy.h"
#include "app/desktop/RibbonPass.h"
#include "app/desktop/ShadowCasterCache.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/OcclusionBuffer.h"
#include "platform/render/PrimitiveDetail.h"
#include "platform/render/RenderFrame.h"

namespace sf::desktop {

class MinimapPass;

class Renderer {
public:
  /// Counts of the last frame drawn (by Draw(), or from its SubmitWorld() on).
  struct Stats {
    int drawCalls = 0;      ///< glDraw* calls
    int instances = 0;      ///< mesh instances drawn in the main view
    int culled = 0;         ///< mesh instances skipped (outside the view or the draw distance)
    int occluded = 0;       ///< mesh instances in the view skipped as wholly behind nearer boxes
    int occluders = 0;      ///< boxes drawn into the occlusion picture
    int shadowOccluded = 0;  ///< shadow casters skipped as wholly behind nearer boxes seen from the sun
    int shadowOutOfView = 0;  ///< shadow casters skipped as casting only where the view does not reach
    int shadowCasters = 0;  ///< mesh instances drawn into the shadow map
    int shadowKept = 0;     ///< shadow casters whose depth came from the map kept from earlier frames
    int shadowPieces = 0;   ///< rectangles of the kept map cleared and drawn again with what stands
                            ///< still (a strip that crosses the map's wrap edge is two or four)
    int particles = 0;      ///< particles drawn
    int streaks = 0;        ///< tracers drawn
    int bars = 0;           ///< health bars drawn
    int triangles = 0;        ///< triangles of the meshes drawn in the main view
    int shadowTriangles = 0;  ///< triangles of the meshes drawn into the shadow map
    int mapMeshes = 0;        ///< mesh instances drawn afresh on the minimap
    int mapTriangles = 0;     ///< their triangles
    int mapKept = 0;          ///< still meshes the minimap showed from its kept picture
    int mapRedrawn = 0;       ///< mesh instances drawn into the minimap's kept picture
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Builds shaders and buffers. Logs and returns false when the driver cannot.
  bool Init();
  void Shutdown();
  /// Init() succeeded and Shutdown() has not run since.
  bool Ready() const { return ready_; }

  /// A rectangle of window pixels, OpenGL's way: origin at the bottom-left corner.
  struct PixelRect {
    int x = 0, y = 0;           ///< bottom-left corner, pixels
    int width = 0, height = 0;  ///< pixels; 0 when there is none
    bool Empty() const { return width <= 0 || height <= 0; }
  };
  /// The window pixels Draw() covers with the world's picture for this frame, every one of them
  /// (the sky lies behind everything); empty when it draws nothing.
  PixelRect PictureRect(const RenderFrame& frame, const Letterbox& box) const;
  /// Draws the world into the letterboxed picture `box` of the window's framebuffer. The caller
  /// clears the window's colour outside PictureRect(); the world's depth is cleared here.
  /// `quality` chooses resolution scale, shadows and draw distance.
  void Draw(const RenderFrame& frame, const Letterbox& box, const QualitySettings& quality);
  /// Draw() in three steps, for a caller that does the next frame's work on the CPU while the
  /// driver rasterises this one. Prepare() sorts out what is drawn and where (the CPU's share;
  /// GL only to upload a mesh seen for the first time or to resize the shadow map); SubmitWorld()
  /// draws the shadow map and the world's picture; Compose() puts the picture into the window
  /// with the minimap. A frame's three steps come in this order with the same `frame`; the next
  /// frame's Prepare() may come between this one's SubmitWorld() and Compose(), and changes
  /// nothing this one's Compose() draws or LastStats() counts.
  void Prepare(const RenderFrame& frame, const Letterbox& box, const QualitySettings& quality);
  void SubmitWorld(const RenderFrame& frame);
  void Compose(const RenderFrame& frame);
  const Stats& LastStats() const { return stats_; }
  /// Pixels written per pass; off unless a benchmark switches it on.
  GpuWorkCounter& WorkCounter() { return work_; }
  /// Off: the minimap draws every mesh afresh every frame instead of keeping a picture of the
  /// still ones (on by default; the pictures are the same).
  void SetMinimapCached(bool on);

  struct GpuMesh;  // a mesh's buffers on the GPU

private:
  friend class MinimapPass;
  struct Batch {
    const GpuMesh* mesh = nullptr;
    size_t first = 0;  ///< first instance in the frame's instance buffer
    size_t count = 0;
    float nearest = 0.f;  ///< metres from the viewer (camera or sun) to its nearest instance
    bool twoSided = false;  ///< drawn with both faces (shadow casters that are not closed solids)
    bool groundLevel = false;  ///< slabs lying on the ground, drawn after the other solid batches
  };
  struct InstanceData;  // one instance as the vertex shader reads it
  struct View {
    glm::mat4 viewProj{1.f};
    glm::vec3 position{0.f};
    glm::vec4 planes[6]{};  ///< frustum planes, inside where dot(plane, (p, 1)) >= 0
    float drawDistance = 0.f;
    bool orthographic = false;  ///< looks along one direction (the sun, the map) instead of from a point
    PrimitiveDetail::Lens lens;  ///< how large meshes come out, for the round shapes' level of detail
  };

  const GpuMesh* MeshFor(const MeshInstance& instance);
  /// The mesh to draw `instance` with where a metre of it spans at most `pixelsPerMetre` pixels:
  /// the coarsest level of a round shape whose outline falls at most `maxError` pixels inside
  /// the true one, else MeshFor(instance). The levels share their bounds, so MeshFor(instance)
  /// serves for culling.
  const GpuMesh* MeshFor(const MeshInstance& instance, float pixelsPerMetre, float maxError);
  /// Sorts the frame's instances into per-mesh batches appended to the instance buffer, leaving
  /// out those `occlusion` (when given) finds hidden.
  void Collect(const RenderFrame& frame, const View& view, bool transparent, std::vector<Batch>& out, int& culled,
               const OcclusionBuffer* occlusion = nullptr);
  /// Draws the thickest boxes the view sees into `buffer` (begun by the caller for that view):
  /// solid ones for a picture, or the shadow casters for the sun's map; when `wanted` is given,
  /// only boxes whose bounding sphere (world centre, radius in metres) it accepts.
  void DrawOccluders(const RenderFrame& frame, const View& view, OcclusionBuffer& buffer, bool shadowCasters,
                     const std::function<bool(const glm::vec3&, float)>& wanted = {});
  /// The meshes drawn into the sun's map this frame, planned with the map kept from earlier ones:
  /// `lightView` looks along the sun, `box` is the map's square in it and `depth` how far the map
  /// reaches either way along the sun, metres. Fills in the prepared frame's shadow passes: for
  /// each of the plan's pieces what stands still there, and for each piece of the whole map what
  /// moves there (everything, drawn afresh, when the map is not kept).
  ShadowCasterCache::Plan CollectShadowCasters(const RenderFrame& frame, const View& view, const glm::mat4& lightView,
                                               const ShadowCasterCache::Box& box, float depth);
  void DrawShadowMap();
  /// Gives the kept map `size` texels across (0: none), forgetting what it held.
  void EnsureKeptShadowMap(int size);
  /// Appends `inst` to the frame's instance list as the mesh shader reads it (for the minimap).
  void AppendInstance(const MeshInstance& inst);
  size_t InstanceCount() const;
  /// A mesh's axis-aligned bounds, metres (unscaled): its centre and half extents.
  static void BoundsOf(const GpuMesh& mesh, glm::vec3& centre, glm::vec3& half);
  /// Draws the batches; returns the triangles drawn.
  int DrawBatches(const std::vector<Batch>& batches, GlProgram& program);
  void DrawGround(const RenderFrame& frame, const View& view, float extent, bool minimap);
  void DrawSky(const RenderFrame& frame, const glm::mat4& viewProj);
  void DrawParticles(const RenderFrame& frame, const View& view);
  void SetLighting(GlProgram& p, const RenderFrame& frame, const glm::vec3& cameraPos, glm::vec2 fog, bool shadows);
  bool RenderShadowMap(const RenderFrame& frame, const QualitySettings& quality);
  void EnsureSceneTarget(int width, int height);
  void UploadInstances();

  /// Casters drawn into the sun's map in one rectangle of it, with one projection.
  struct ShadowPass {
    glm::ivec4 scissor{0};  ///< texels of the map, (x0, y0, x1, y1), x1 and y1 exclusive
    glm::mat4 viewProj{1.f};
    bool clear = false;     ///< cleared first
    std::vector<Batch> batches;
  };
  // What Prepare() sorted out for SubmitWorld().
  struct Prepared {
    bool drawn = false;  ///< the camera's picture is not empty
    PixelRect picture;
    Letterbox box;
    QualitySettings quality;
    View view;
    bool shadows = false;
    bool shadowKept = false;   ///< the passes draw into the kept map (else into the map drawn afresh)
    bool shadowWhole = false;  ///< the map is cleared whole first
    std::vector<ShadowPass> shadowPasses;
    std::vector<Batch> opaque, transparent;
    Stats stats;  ///< the counts so far, LastStats() from SubmitWorld() on
  };
  // What SubmitWorld() leaves for Compose().
  struct Composition {
    bool drawn = false;
    bool scaled = false;  ///< the world is in the off-screen picture, still to be copied into the window
    PixelRect picture;
    int windowWidth = 0, windowHeight = 0;
  };

  bool ready_ = false;
  Stats stats_;
  std::unique_ptr<MinimapPass> minimap_;
  uint32_t meshReplacements_ = 0;  ///< library meshes uploaded again with new contents
  GpuWorkCounter work_;
  GlProgram meshProgram_, depthProgram_, groundProgram_, skyProgram_, particleProgram_;
  RibbonPass ribbons_;
  PictureCopy pictureCopy_;
  std::unique_ptr<GpuMesh> primitives_[5];
  std::unique_ptr<GpuMesh> coarsePrimitives_[5][PrimitiveDetail::kLevels - 1];  ///< levels 1.. of the round ones
  std::unordered_map<int, std::unique_ptr<GpuMesh>> libraryMeshes_;
  /// Library meshes replaced since the last SubmitWorld(): a frame still to be composed may draw them.
  std::vector<std::unique_ptr<GpuMesh>> retiredMeshes_;
  Prepared prepared_;
  Composition composition_;
  unsigned instanceBuffer_ = 0;
  size_t instanceBufferBytes_ = 0;
  std::vector<InstanceData> instances_;
  OcclusionBuffer occlusion_, sunOcclusion_;
  unsigned emptyVao_ = 0;
  unsigned groundVao_ = 0, groundVbo_ = 0;
  unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
  size_t particleBufferBytes_ = 0;
  // The sun's map drawn afresh every frame over the box, for maps too big to keep.
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;       ///< texels across the sun's map
  int freshSize_ = 0;        ///< texels across shadowTexture_
  glm::mat4 lightViewProj_{1.f};
  // The wrapped map kept between frames (see ShadowCasterCache).
  ShadowCasterCache shadowCache_;
  unsigned keptFbo_ = 0, keptTexture_ = 0;
  int keptSize_ = 0;
  glm::vec2 shadowRing_{0.f};  ///< where the box's corner texel lies in the map read, texels
  /// Absolute sun-view texels where this frame's moving casters go, to be drawn again next frame.
  std::vector<glm::ivec4> movingPatches_;
  // Off-screen picture for resolution scales other than 1.
  unsigned sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
};

}  // namespace sf::desktop
