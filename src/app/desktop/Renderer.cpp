#include "app/desktop/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/MinimapPass.h"
#include "app/desktop/SceneShaders.h"
#include "platform/core/Debug.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PrimitiveMesh.h"

namespace sf::desktop {

struct Renderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  float radius = 0.f;     ///< bounding sphere around the origin, metres (unscaled)
  bool closed = false;    ///< a closed solid: every face turned from a viewer is hidden by one turned to it
  glm::vec3 boxCentre{0.f}, boxHalf{0.f};  ///< axis-aligned bounds, metres (unscaled)
  uint32_t revision = 0;  ///< MeshLibrary revision uploaded

  ~GpuMesh() {
    if (ebo) glDeleteBuffers(1, &ebo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};

struct Renderer::InstanceData {
  float model[16];
  float normal[9];
  float colour[4];
};

namespace {

constexpr GLsizei kInstanceStride = sizeof(float) * 29;
static_assert(sizeof(float) * 29 == kInstanceStride);
// The occlusion pictures: cells across (the height follows the picture's shape; the sun's and the
// map's are square), how many boxes are drawn into one, and how thick a box must look to be one:
// in perspective its thinnest half extent over its distance (a metre-thick wall at 100 m), seen
// straight along an axis its thinnest half extent in metres. Kerbs, window bands and road slabs
// hide next to nothing.
constexpr int kOcclusionWidth = 256;
constexpr size_t kMaxOccluders = 96;
constexpr float kMinOccluderThickness = 0.01f;
constexpr float kMinOccluderHalf = 1.f;
// The largest sun's map kept between frames (16 MB at 2,048 texels); bigger ones are drawn afresh
// every frame, since a 4,096-texel map kept beside the one drawn afresh would cost 64 MB more.
constexpr int kMaxKeptShadowMap = 2048;

std::unique_ptr<Renderer::GpuMesh> Upload(const MeshData& data) {
  auto mesh = std::make_unique<Renderer::GpuMesh>();
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3& p = data.positions[i];
    const glm::vec3& n = data.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &mesh->vao);
  glBindVertexArray(mesh->vao);
  glGenBuffers(1, &mesh->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &mesh->ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Per-instance attributes: pointers are set per batch, only the layout is fixed here.
  for (GLuint a = 2; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  mesh->indexCount = static_cast<GLsizei>(data.indices.size());
  mesh->radius = data.BoundingRadius();
  if (!data.positions.empty()) {
    glm::vec3 lo = data.positions.front(), hi = lo;
    for (const glm::vec3& p : data.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    mesh->boxCentre = (lo + hi) * 0.5f;
    mesh->boxHalf = (hi - lo) * 0.5f;
  }
  return mesh;
}

// Frustum planes of a view-projection matrix (OpenGL clip range), normalised.
void ExtractPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(glm::vec3(planes[i]));
    if (len > 0.f) planes[i] /= len;
  }
}

// A slab at most kSlabHalfHeight thick whose top is within kSlabTop of the ground.
constexpr float kSlabHalfHeight = 0.15f, kSlabTop = 0.5f;
bool LiesOnTheGround(const MeshInstance& inst, const Renderer::GpuMesh& mesh, float groundHeight) {
  const glm::mat4& m = inst.world;
  const float halfHeight =
      std::abs(m[0][1]) * mesh.boxHalf.x + std::abs(m[1][1]) * mesh.boxHalf.y + std::abs(m[2][1]) * mesh.boxHalf.z;
  const float middle = (m * glm::vec4(mesh.boxCentre, 1.f)).y;
  return halfHeight <= kSlabHalfHeight && middle + halfHeight <= groundHeight + kSlabTop;
}

bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& c, float r) {
  for (int i = 0; i < 6; ++i) {
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
  }
  return true;
}

// The world-space bounds of a mesh instance: centre and half extents along the axes.
struct WorldBox {
  glm::vec3 centre, half;
};
WorldBox WorldBoundsOf(const glm::mat4& m, const glm::vec3& centre, const glm::vec3& half) {
  const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
  return {glm::vec3(m * glm::vec4(centre, 1.f)), a * half};
}

// True when a box swept along `sweep` stays wholly outside one of the view's planes: nothing of
// the box, or of any point its shadow passes on the way, is in view.
bool SweptBoxOutside(const glm::vec4 planes[6], const WorldBox& box, const glm::vec3& sweep) {
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 n(planes[i]);
    const float reach = glm::dot(glm::abs(n), box.half);
    const float inside = glm::dot(n, box.centre) + planes[i].w + reach;  // of the farthest corner inside
    if (inside < 0.f && inside + glm::dot(n, sweep) < 0.f) return true;
  }
  return false;
}

// True when the sphere reaches outside one of the view's planes.
bool SphereCrossesAPlane(const glm::vec4 planes[6], const glm::vec3& c, float r) {
  for (int i = 0; i < 6; ++i) {
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < r) return true;
  }
  return false;
}

// True when the box from `centre - half` to `centre + half` in the object space of `m` lies wholly
// outside one of the view's planes. Tighter than the bounding sphere for tall or long meshes: a
// tower just beside the picture has its sphere in view but not one pixel.
bool BoxOutside(const glm::vec4 planes[6], const glm::mat4& m, const glm::vec3& centre, const glm::vec3& half) {
  const glm::vec3 c(m * glm::vec4(centre, 1.f));
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 n(planes[i]);
    const float reach = std::abs(glm::dot(n, glm::vec3(m[0]))) * std::abs(half.x) +
                        std::abs(glm::dot(n, glm::vec3(m[1]))) * std::abs(half.y) +
                        std::abs(glm::dot(n, glm::vec3(m[2]))) * std::abs(half.z);
    if (glm::dot(n, c) + planes[i].w < -reach) return true;
  }
  return false;
}

float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// The fog actually used: never ends beyond the draw distance, so far meshes fade out instead of
// popping; with the scene's fog off, only the last stretch before the draw distance fades.
glm::vec2 FogRange(const RenderFrame& f, float drawDistance) {
  if (!f.fog.enabled) return {drawDistance * 0.85f, drawDistance};
  const float end = std::min(f.fog.end, drawDistance);
  const float start = std::min(f.fog.start, end * 0.7f);
  return {start, end};
}

glm::vec3 FogColour(const RenderFrame& f) { return f.fog.enabled ? f.fog.colour : f.camera.horizonColour; }

}  // namespace

Renderer::Renderer() : minimap_(std::make_unique<MinimapPass>()) {}
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init() {
  Shutdown();
  using namespace shaders;
  if (!meshProgram_.Build("mesh", kMeshVertex, kMeshFragment) ||
      !depthProgram_.Build("shadow depth", kDepthVertex, kDepthFragment) ||
      !groundProgram_.Build("ground", kGroundVertex, kGroundFragment) ||
      !skyProgram_.Build("sky", kSkyVertex, kSkyFragment) ||
      !particleProgram_.Build("particles", kParticleVertex, kParticleFragment) || !ribbons_.Init() ||
      !pictureCopy_.Init()) {
    Debug::LogError("The world renderer cannot start: its shaders failed (see above). The driver needs GLSL 3.30.");
    return false;
  }
  for (int p = 0; p < 5; ++p) {
    const auto primitive = static_cast<Primitive>(p);
    primitives_[p] = Upload(PrimitiveMesh::Build(primitive));
    primitives_[p]->closed = primitive != Primitive::Plane;
    if (!PrimitiveDetail::HasLevels(primitive)) continue;
    for (int level = 1; level < PrimitiveDetail::kLevels; ++level) {
      auto& coarse = coarsePrimitives_[p][level - 1];
      coarse = Upload(PrimitiveMesh::Build(primitive, level));
      coarse->closed = true;
    }
  }
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);

  // Ground: a unit square in XZ that the vertex shader scales around the camera.
  const float quad[] = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1};
  glGenVertexArrays(1, &groundVao_);
  glBindVertexArray(groundVao_);
  glGenBuffers(1, &groundVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  // The shadow map exists from the start (1 texel) so its sampler is always bound to something.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[] = {1.f, 1.f, 1.f, 1.f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowSize_ = 1;
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  freshSize_ = 1;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ready_ = true;
  return true;
}

void Renderer::Shutdown() {
  if (!ready_) return;
  for (auto& p : primitives_) p.reset();
  for (auto& levels : coarsePrimitives_)
    for (auto& p : levels) p.reset();
  libraryMeshes_.clear();
  retiredMeshes_.clear();
  prepared_ = {};
  composition_ = {};
  meshProgram_.Destroy();
  depthProgram_.Destroy();
  groundProgram_.Destroy();
  skyProgram_.Destroy();
  particleProgram_.Destroy();
  ribbons_.Shutdown();
  minimap_->Shutdown();
  pictureCopy_.Shutdown();
  work_.Shutdown();
  const GLuint buffers[] = {instanceBuffer_, groundVbo_, particleQuad_, particleBuffer_};
  glDeleteBuffers(4, buffers);
  const GLuint vaos[] = {emptyVao_, groundVao_, particleVao_};
  glDeleteVertexArrays(3, vaos);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  if (keptFbo_) {
    glDeleteFramebuffers(1, &keptFbo_);
    glDeleteTextures(1, &keptTexture_);
  }
  keptFbo_ = keptTexture_ = 0;
  keptSize_ = 0;
  shadowCache_.Forget();
  movingPatches_.clear();
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColour_);
    glDeleteRenderbuffers(1, &sceneDepth_);
  }
  instanceBuffer_ = groundVbo_ = particleQuad_ = particleBuffer_ = 0;
  emptyVao_ = groundVao_ = particleVao_ = 0;
  shadowFbo_ = shadowTexture_ = sceneFbo_ = sceneColour_ = sceneDepth_ = 0;
  instanceBufferBytes_ = particleBufferBytes_ = 0;
  sceneWidth_ = sceneHeight_ = shadowSize_ = freshSize_ = 0;
  ready_ = false;
}

const Renderer::GpuMesh* Renderer::MeshFor(const MeshInstance& inst) {
  if (inst.primitive != Primitive::Mesh) return primitives_[static_cast<int>(inst.primitive)].get();
  const MeshData* data = MeshLibrary::Find(inst.meshId);
  if (!data || data->indices.empty()) return nullptr;
  auto& slot = libraryMeshes_[inst.meshId];
  const uint32_t revision = MeshLibrary::Revision(inst.meshId);
  if (!slot || slot->revision != revision) {
    if (slot) {
      ++meshReplacements_;
      retiredMeshes_.push_back(std::move(slot));
    }
    slot = Upload(*data);
    slot->revision = revision;
  }
  return slot.get();
}

const Renderer::GpuMesh* Renderer::MeshFor(const MeshInstance& inst, float pixelsPerMetre, float maxError) {
  const int level = PrimitiveDetail::Level(inst.primitive, inst.world, pixelsPerMetre, maxError);
  if (level > 0) {
    if (const GpuMesh* coarse = coarsePrimitives_[static_cast<int>(inst.primitive)][level - 1].get()) return coarse;
  }
  return MeshFor(inst);
}

void Renderer::DrawOccluders(const RenderFrame& frame, const View& view, OcclusionBuffer& buffer, bool shadowCasters,
                             const std::function<bool(const glm::vec3&, float)>& wanted) {
  const GpuMesh* box = primitives_[static_cast<int>(Primitive::Box)].get();
  struct Candidate {
    float thickness;
    const MeshInstance* inst;
  };
  std::vector<Candidate> candidates;
  for (const MeshInstance& inst : frame.meshes) {
    if (inst.primitive != Primitive::Box) continue;
    // Only what the pass draws solid hides anything: opaque boxes in a picture, casters in the map.
    if (shadowCasters ? !inst.castsShadow || inst.colour.w < 0.5f : inst.colour.w < 1.f) continue;
    const glm::mat4& m = inst.world;
    const glm::vec3 centre(m[3]);
    const float radius = box->radius * MaxScale(m);
    const float distance = std::max(glm::length(centre - view.position), 1e-3f);
    if (distance - radius > view.drawDistance || !SphereVisible(view.planes, centre, radius)) continue;
    if (wanted && !wanted(centre, radius)) continue;
    const float thinnest =
        0.5f * std::min({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float thickness = view.orthographic ? thinnest : thinnest / distance;
    if (thickness >= (view.orthographic ? kMinOccluderHalf : kMinOccluderThickness)) candidates.push_back({thickness, &inst});
  }
  const size_t count = std::min(candidates.size(), kMaxOccluders);
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.thickness > b.thickness; });
  for (size_t i = 0; i < count; ++i) buffer.AddOccluder(candidates[i].inst->world, box->boxCentre, box->boxHalf);
}

void Renderer::Collect(const RenderFrame& frame, const View& view, bool transparent, std::vector<Batch>& out,
                       int& culled, const OcclusionBuffer* occlusion) {
  struct Pick {
    const GpuMesh* mesh;
    float distance;
    const MeshInstance* inst;
    bool groundLevel;
  };
  std::vector<Pick> picks;
  picks.reserve(frame.meshes.size());
  for (const MeshInstance& inst : frame.meshes) {
    if (inst.colour.w <= 0.f) continue;
    if ((inst.colour.w < 1.f) != transparent) continue;
    const GpuMesh* mesh = MeshFor(inst);
    if (!mesh) continue;
    const glm::vec3 centre(inst.world[3]);
    const float radius = mesh->radius * MaxScale(inst.world);
    const float distance = glm::length(centre - view.position);
    if (distance - radius > view.drawDistance || !SphereVisible(view.planes, centre, radius) ||
        (SphereCrossesAPlane(view.planes, centre, radius) &&
         BoxOutside(view.planes, inst.world, mesh->boxCentre, mesh->boxHalf))) {
      ++culled;
      continue;
    }
    if (occlusion && occlusion->Hidden(inst.world, mesh->boxCentre, mesh->boxHalf)) {
      ++stats_.occluded;
      continue;
    }
    const bool groundLevel = !transparent && LiesOnTheGround(inst, *mesh, frame.ground.height);
    if (PrimitiveDetail::HasLevels(inst.primitive)) {
      const WorldBox b = WorldBoundsOf(inst.world, mesh->boxCentre, mesh->boxHalf);
      const float pixelsPerMetre = PrimitiveDetail::PixelsPerMetre(view.lens, b.centre, b.half);
      mesh = MeshFor(inst, pixelsPerMetre, PrimitiveDetail::kOutlineError);
    }
    picks.push_back({mesh, distance, &inst, groundLevel});
  }
  // Batches by mesh; see-through ones far to near so blending composes, solid ones near to far so
  // the depth test rejects hidden pixels before they are shaded (a software rasteriser spends
  // most of the frame shading pixels that end up behind a nearer building). Slabs lying on the
  // ground (streets, pavements, lawns) come after every other solid mesh, as the ground does:
  // they hide nothing standing on them, and half of them lies behind the buildings.
  std::stable_sort(picks.begin(), picks.end(), [transparent](const Pick& a, const Pick& b) {
    if (a.groundLevel != b.groundLevel) return b.groundLevel;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return transparent ? a.distance > b.distance : a.distance < b.distance;
  });
  const size_t firstBatch = out.size();
  for (const Pick& p : picks) {
    const glm::mat3 linear(p.inst->world);
    if (std::abs(glm::determinant(linear)) < 1e-12f) continue;  // squashed flat: nothing to see
    if (out.size() == firstBatch || out.back().mesh != p.mesh || out.back().groundLevel != p.groundLevel ||
        out.back().first + out.back().count != instances_.size()) {
      out.push_back({p.mesh, instances_.size(), 0, p.distance, false, p.groundLevel});
    }
    AppendInstance(*p.inst);
    ++out.back().count;
  }
  // Solid batches go nearest first as well, the ground-level ones after the rest.
  if (!transparent) {
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(firstBatch), out.end(),
                     [](const Batch& a, const Batch& b) {
                       return a.groundLevel != b.groundLevel ? b.groundLevel : a.nearest < b.nearest;
                     });
  }
}

ShadowCasterCache::Plan Renderer::CollectShadowCasters(const RenderFrame& frame, const View& view,
                                                       const glm::mat4& lightView, const ShadowCasterCache::Box& box,
                                                       float depth) {
  struct Caster {
    const GpuMesh* mesh;
    bool twoSided;
    float top;  ///< world height of the top of its bounds, metres
    const MeshInstance* inst;
    glm::ivec4 texels;  ///< absolute sun-view texels its depth can reach, (x0, y0, x1, y1), x1 and y1 exclusive
  };
  const float radius = 0.5f * static_cast<float>(box.size) * box.texel;
  const float approach = (1.f + 2.f * ShadowCasterCache::kApproach) * radius;
  const glm::vec2 centre(box.origin);
  std::vector<Caster> candidates;
  std::vector<ShadowCasterCache::Caster> keys;
  for (const MeshInstance& inst : frame.meshes) {
    if (!inst.castsShadow || inst.colour.w < 0.5f) continue;
    // As fine as the map's texels need: a caster whose level changes has another key, so it
    // counts as one that moved.
    const GpuMesh* mesh = MeshFor(inst, 1.f / box.texel, PrimitiveDetail::kShadowOutlineError);
    if (!mesh) continue;
    const glm::vec3 p(lightView * inst.world[3]);
    const float r = mesh->radius * MaxScale(inst.world);
    if (std::abs(p.x - centre.x) > approach + r || std::abs(p.y - centre.y) > approach + r) continue;
    // Of a closed solid only the faces turned to the sun can be nearest to it, so those alone give
    // the same depth texel for texel at half the rasterising; a mirrored one turns its faces
    // inside out and, like open meshes and planes, casts from both sides.
    const bool twoSided = !mesh->closed || glm::determinant(glm::mat3(inst.world)) < 0.f;
    // The sun stands high: what reaches higher lies nearer to it where casters overlap. (A caster's
    // nearest point along the sun says little here: a street's slab runs through the whole town.)
    const glm::mat4& m = inst.world;
    const float top = (m * glm::vec4(mesh->boxCentre, 1.f)).y + std::abs(m[0][1]) * mesh->boxHalf.x +
                      std::abs(m[1][1]) * mesh->boxHalf.y + std::abs(m[2][1]) * mesh->boxHalf.z;
    const glm::vec2 lo = glm::floor((glm::vec2(p) - r) / box.texel), hi = glm::floor((glm::vec2(p) + r) / box.texel);
    candidates.push_back({mesh, twoSided, top, &inst,
                          {static_cast<int>(lo.x) - 1, static_cast<int>(lo.y) - 1, static_cast<int>(hi.x) + 2,
                           static_cast<int>(hi.y) + 2}});
    keys.push_back({ShadowCasterCache::Key(mesh, twoSided, m), glm::vec2(p), r});
  }
  const bool keeping = box.size <= kMaxKeptShadowMap;
  ShadowCasterCache::Plan plan;
  if (keeping) {
    plan = shadowCache_.Update(box, keys, movingPatches_);
  } else {  // too big to keep a second copy of: drawn afresh every frame
    shadowCache_.Forget();
    plan.roles.clear();
    for (const ShadowCasterCache::Caster& c : keys) {
      const bool in = std::abs(c.centre.x - centre.x) <= radius + c.reach && std::abs(c.centre.y - centre.y) <= radius + c.reach;
      plan.roles.push_back(in ? ShadowCasterCache::Role::Drawn : ShadowCasterCache::Role::Outside);
    }
  }

  std::vector<Caster> toKeep, toDraw;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (plan.roles[i] == ShadowCasterCache::Role::ToKeep) toKeep.push_back(candidates[i]);
    else if (plan.roles[i] == ShadowCasterCache::Role::Drawn) toDraw.push_back(candidates[i]);
    else if (plan.roles[i] == ShadowCasterCache::Role::Kept) ++stats_.shadowKept;
  }

  // What is drawn over the kept map every frame need only be drawn where its shadow can land on
  // something in view. Nothing that receives light lies below the lowest mesh or the ground, so a
  // shadow is followed from the caster down the sun to that height (or through the whole map when
  // the sun is low), and the caster is left out when that whole sweep stays outside the view. Its
  // bounds grow by a few texels first: a lit pixel's filter reads two texels either side of its own.
  const glm::vec3 sun = glm::normalize(frame.light.direction);
  float lowest = frame.ground.enabled ? frame.ground.height : std::numeric_limits<float>::max();
  for (const MeshInstance& inst : frame.meshes) {
    if (inst.colour.w <= 0.f) continue;
    if (const GpuMesh* mesh = MeshFor(inst)) {
      const WorldBox b = WorldBoundsOf(inst.world, mesh->boxCentre, mesh->boxHalf);
      lowest = std::min(lowest, b.centre.y - b.half.y);
    }
  }
  const float filterReach = 4.f * box.texel;
  toDraw.erase(std::remove_if(toDraw.begin(), toDraw.end(),
                              [&](const Caster& c) {
                                WorldBox bounds = WorldBoundsOf(c.inst->world, c.mesh->boxCentre, c.mesh->boxHalf);
                                bounds.half += filterReach;
                                const float drop = bounds.centre.y + bounds.half.y - lowest;
                                const float length = sun.y < -0.05f ? std::max(drop, 0.f) / -sun.y : 2.f * depth;
                                const bool out = SweptBoxOutside(view.planes, bounds, sun * length);
                                stats_.shadowOutOfView += out ? 1 : 0;
                                return out;
                              }),
               toDraw.end());
  // Casters wholly behind nearer boxes as the sun sees them would lose every texel to them: the
  // map is the same without them. The sun's depth pass pushes steep faces back (polygon offset),
  // so hidden means two metres behind.
  View sunView;
  sunView.viewProj = lightViewProj_;
  ExtractPlanes(lightViewProj_, sunView.planes);
  sunView.drawDistance = 1e9f;
  sunView.orthographic = true;
  // Only boxes over a caster still in question can change an answer: the others are not drawn.
  // Where the casters lie is kept in coarse bins over the sun's picture (each a square of cells),
  // their bounds grown by a cell for the test's rounding to whole cells.
  constexpr int kBins = 32;
  std::array<bool, kBins * kBins> underCaster{};
  const float binsPerMetre = static_cast<float>(kBins) / (2.f * radius);
  const glm::vec2 pictureCorner = centre - radius;
  const auto bins = [&](glm::vec2 at, float reach, glm::ivec2& lo, glm::ivec2& hi) {
    lo = glm::clamp(glm::ivec2(glm::floor((at - reach - pictureCorner) * binsPerMetre)), 0, kBins - 1);
    hi = glm::clamp(glm::ivec2(glm::floor((at + reach - pictureCorner) * binsPerMetre)), 0, kBins - 1);
  };
  const float cell = 2.f * radius / static_cast<float>(kOcclusionWidth);
  for (const Caster& c : toDraw) {  // a sphere round the bounds the test projects
    const glm::vec4 middle = c.inst->world * glm::vec4(c.mesh->boxCentre, 1.f);
    glm::ivec2 lo, hi;
    bins(glm::vec2(lightView * middle), glm::length(c.mesh->boxHalf) * MaxScale(c.inst->world) + cell, lo, hi);
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) underCaster[static_cast<size_t>(y * kBins + x)] = true;
  }
  const auto overACaster = [&](const glm::vec3& at, float reach) {
    glm::ivec2 lo, hi;
    bins(glm::vec2(lightView * glm::vec4(at, 1.f)), reach, lo, hi);
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x)
        if (underCaster[static_cast<size_t>(y * kBins + x)]) return true;
    return false;
  };
  sunOcclusion_.BeginOrthographic(lightViewProj_, sun, kOcclusionWidth, kOcclusionWidth);
  if (!toDraw.empty()) DrawOccluders(frame, sunView, sunOcclusion_, true, overACaster);
  const float margin = 2.f * std::abs((lightViewProj_ * glm::vec4(sun, 0.f)).z);
  toDraw.erase(std::remove_if(toDraw.begin(), toDraw.end(),
                              [&](const Caster& c) {
                                const bool hidden = sunOcclusion_.Hidden(c.inst->world, c.mesh->boxCentre,
                                                                         c.mesh->boxHalf, margin);
                                stats_.shadowOccluded += hidden ? 1 : 0;
                                return hidden;
                              }),
               toDraw.end());

  // Highest first, so roofs are drawn before the walls, streets and pavements below them, which
  // then fail the depth test early.
  auto emit = [this](std::vector<Caster>& picks, std::vector<Batch>& out) {
    std::stable_sort(picks.begin(), picks.end(), [](const Caster& a, const Caster& b) {
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      return a.twoSided != b.twoSided ? b.twoSided : a.top > b.top;
    });
    const size_t firstBatch = out.size();
    for (const Caster& c : picks) {
      if (out.size() == firstBatch || out.back().mesh != c.mesh || out.back().twoSided != c.twoSided)
        out.push_back({c.mesh, instances_.size(), 0, -c.top, c.twoSided});
      InstanceData d{};
      std::memcpy(d.model, &c.inst->world[0][0], sizeof(d.model));
      instances_.push_back(d);
      ++out.back().count;
    }
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(firstBatch), out.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  };
  const int n = box.size;
  prepared_.shadowKept = keeping;
  prepared_.shadowWhole = !keeping || plan.action == ShadowCasterCache::Action::Redraw;
  movingPatches_.clear();
  if (!keeping) {
    ShadowPass fresh{{0, 0, n, n}, lightViewProj_, false, {}};
    emit(toDraw, fresh.batches);
    prepared_.shadowPasses.push_back(std::move(fresh));
    return plan;
  }
  // In the kept map each piece is drawn with the projection that spans the whole map from the
  // multiple of its width the piece lies in, so a texel's depth depends on the world alone, not on
  // where the box stood when it was drawn. A piece draws only the casters that can reach it.
  const double width = static_cast<double>(n) * box.texel;
  auto pass = [&](const ShadowCasterCache::Piece& piece, bool clear, const std::vector<Caster>& from) {
    const double x = piece.origin.x * static_cast<double>(box.texel), y = piece.origin.y * static_cast<double>(box.texel);
    ShadowPass out{piece.scissor,
                   glm::orthoLH_NO(static_cast<float>(x), static_cast<float>(x + width), static_cast<float>(y),
                                   static_cast<float>(y + width), box.origin.z - depth, box.origin.z + depth) *
                       lightView,
                   clear, {}};
    const glm::ivec4 at = piece.scissor + glm::ivec4(piece.origin, piece.origin);
    std::vector<Caster> picks;
    for (const Caster& c : from)
      if (c.texels.x < at.z && c.texels.z > at.x && c.texels.y < at.w && c.texels.w > at.y) picks.push_back(c);
    emit(picks, out.batches);
    if (clear || !out.batches.empty()) prepared_.shadowPasses.push_back(std::move(out));
  };
  // What stands still, into the strips and patches; then what moves, over the whole box, noted
  // so that next frame draws those texels again without it.
  for (const ShadowCasterCache::Piece& p : plan.pieces) pass(p, !prepared_.shadowWhole, toKeep);
  for (const ShadowCasterCache::Piece& p : ShadowCasterCache::Pieces({0, 0, n, n}, ShadowCasterCache::Corner(box), n))
    pass(p, false, toDraw);
  for (const Caster& c : toDraw) {  // overlapping ones as one
    glm::ivec4 r = c.texels;
    for (size_t i = 0; i < movingPatches_.size();) {
      const glm::ivec4& o = movingPatches_[i];
      if (o.x <= r.z && o.z >= r.x && o.y <= r.w && o.w >= r.y) {
        r = glm::ivec4(glm::min(glm::ivec2(r), glm::ivec2(o)), glm::max(glm::ivec2(r.z, r.w), glm::ivec2(o.z, o.w)));
        movingPatches_.erase(movingPatches_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    movingPatches_.push_back(r);
  }
  stats_.shadowPieces = static_cast<int>(plan.pieces.size());
  return plan;
}

void Renderer::AppendInstance(const MeshInstance& inst) {
  InstanceData d;
  std::memcpy(d.model, &inst.world[0][0], sizeof(d.model));
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(inst.world));
  std::memcpy(d.normal, &normal[0][0], sizeof(d.normal));
  std::memcpy(d.colour, &inst.colour[0], sizeof(d.colour));
  instances_.push_back(d);
}

size_t Renderer::InstanceCount() const { return instances_.size(); }

void Renderer::BoundsOf(const GpuMesh& mesh, glm::vec3& centre, glm::vec3& half) {
  centre = mesh.boxCentre;
  half = mesh.boxHalf;
}

void Renderer::UploadInstances() {
  const size_t bytes = instances_.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (bytes > instanceBufferBytes_) {
    instanceBufferBytes_ = std::max(bytes, instanceBufferBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferBytes_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old contents so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

int Renderer::DrawBatches(const std::vector<Batch>& batches, GlProgram& program) {
  program.Use();
  int triangles = 0;
  bool twoSided = false;  // the caller leaves back faces culled
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (const Batch& b : batches) {
    if (b.count == 0) continue;
    if (b.twoSided != twoSided) {
      twoSided = b.twoSided;
      if (twoSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(b.mesh->vao);
    const size_t base = b.first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 25 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    triangles += b.mesh->indexCount / 3 * static_cast<int>(b.count);
  }
  if (twoSided) glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  return triangles;
}

void Renderer::SetLighting(GlProgram& p, const RenderFrame& f, const glm::vec3& cameraPos, glm::vec2 fog,
                           bool shadows) {
  p.Use();
  const float len = glm::length(f.light.direction);
  const glm::vec3 dir = len > 1e-6f ? f.light.direction / len : glm::vec3(0.f, -1.f, 0.f);
  p.Set("uLightDir", dir);
  p.Set("uLightColour", f.light.colour * std::max(f.light.intensity, 0.f));
  p.Set("uAmbient", f.ambient);
  p.Set("uCameraPos", cameraPos);
  p.Set("uFogColour", FogColour(f));
  p.Set("uFog", fog);
  p.Set("uShadows", shadows ? 1 : 0);
  p.Set("uShadowTexel", 1.f / static_cast<float>(std::max(shadowSize_, 1)));
  p.Set("uShadowMap", 1);
  p.Set("uShadowRing", shadowRing_);
  p.Set("uLightViewProj", lightViewProj_);
}

void Renderer::DrawSky(const RenderFrame& f, const glm::mat4& viewProj) {
  skyProgram_.Use();
  skyProgram_.Set("uInvViewProj", glm::inverse(viewProj));
  skyProgram_.Set("uCameraPos", f.camera.position);
  skyProgram_.Set("uSky", f.camera.skyColour);
  skyProgram_.Set("uHorizon", f.fog.enabled ? f.fog.colour : f.camera.horizonColour);
  const float len = glm::length(f.light.direction);
  skyProgram_.Set("uLightDir", len > 1e-6f ? f.light.direction / len : glm::vec3(0.f, -1.f, 0.f));
  skyProgram_.Set("uLightColour", f.light.colour * std::max(f.light.intensity, 0.f));
  // The sky lies on the far plane: drawn after the solid world, it fills only the pixels still
  // at the cleared depth.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
}

void Renderer::DrawGround(const RenderFrame& f, const View& view, float extent, bool minimap) {
  if (!f.ground.enabled) return;
  groundProgram_.Use();
  groundProgram_.Set("uOrigin", glm::vec3(view.position.x, f.ground.height, view.position.z));
  groundProgram_.Set("uExtent", extent);
  groundProgram_.Set("uViewProj", view.viewProj);
  groundProgram_.Set("uGroundColour", minimap ? f.ground.colour * 0.55f : f.ground.colour);
  groundProgram_.Set("uLineColour", minimap ? f.ground.lineColour * 0.55f : f.ground.lineColour);
  groundProgram_.Set("uCell", std::max(f.ground.cellSize, 0.01f));
  glDisable(GL_CULL_FACE);
  // Pushed back a little so roads and decals lying exactly on the ground win the depth test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.f, 2.f);
  glBindVertexArray(groundVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats_.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void Renderer::DrawParticles(const RenderFrame& f, const View& view) {
  if (f.particles.empty()) return;
  std::vector<std::pair<float, const Particle*>> order;
  order.reserve(f.particles.size());
  for (const Particle& p : f.particles) {
    const float d = glm::length(p.position - view.position);
    if (p.colour.w <= 0.f || d > view.drawDistance || !SphereVisible(view.planes, p.position, p.size)) continue;
    order.emplace_back(d, &p);
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<float> data;
  data.reserve(order.size() * 8);
  for (const auto& [d, p] : order) {
    data.insert(data.end(), {p->position.x, p->position.y, p->position.z, p->size, p->colour.x, p->colour.y,
                             p->colour.z, p->colour.w});
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const size_t bytes = data.size() * sizeof(float);
  if (bytes > particleBufferBytes_) particleBufferBytes_ = std::max(bytes, particleBufferBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleBufferBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());

  particleProgram_.Use();
  particleProgram_.Set("uViewProj", view.viewProj);
  particleProgram_.Set("uCamRight", CameraMath::Right(f.camera));
  particleProgram_.Set("uCamUp", CameraMath::Up(f.camera));
  particleProgram_.Set("uCameraPos", view.position);
  particleProgram_.Set("uFogColour", FogColour(f));
  particleProgram_.Set("uFog", FogRange(f, view.drawDistance));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(order.size()));
  ++stats_.drawCalls;
  stats_.particles = static_cast<int>(order.size());
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::EnsureSceneTarget(int width, int height) {
  if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColour_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Filtered copies of the edge rows and columns must not reach round to the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Debug::LogError("The scaled 3D picture cannot be set up; drawing at window size instead.");
  sceneWidth_ = width;
  sceneHeight_ = height;
}

bool Renderer::RenderShadowMap(const RenderFrame& f, const QualitySettings& q) {
  if (q.shadowMapSize <= 0 || q.shadowDistance <= 0.f || f.light.intensity <= 0.f) return false;
  if (glm::length(f.light.direction) < 1e-6f) return false;
  shadowSize_ = q.shadowMapSize;
  const bool keep = shadowSize_ <= kMaxKeptShadowMap;
  const int fresh = keep ? 1 : shadowSize_;
  if (freshSize_ != fresh) {
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, fresh, fresh, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    freshSize_ = fresh;
  }
  EnsureKeptShadowMap(keep ? shadowSize_ : 0);
  return true;
}

void Renderer::SetMinimapCached(bool on) { minimap_->SetCached(on); }

void Renderer::EnsureKeptShadowMap(int size) {
  if (keptSize_ == size) return;
  keptSize_ = size;
  shadowCache_.Forget();
  movingPatches_.clear();
  if (size == 0) {
    glDeleteFramebuffers(1, &keptFbo_);
    glDeleteTextures(1, &keptTexture_);
    keptFbo_ = keptTexture_ = 0;
    return;
  }
  if (!keptFbo_) {
    glGenTextures(1, &keptTexture_);
    glGenFramebuffers(1, &keptFbo_);
    glBindTexture(GL_TEXTURE_2D, keptTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Read at the wrapped place of a texel, so the filter reaches across the wrap edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  glBindTexture(GL_TEXTURE_2D, keptTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, keptTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawShadowMap() {
  const int n = shadowSize_;
  glBindFramebuffer(GL_FRAMEBUFFER, prepared_.shadowKept ? keptFbo_ : shadowFbo_);
  glViewport(0, 0, n, n);
  glDisable(GL_SCISSOR_TEST);
  work_.Begin(GpuWorkCounter::kShadowMap);
  if (prepared_.shadowWhole) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  glEnable(GL_SCISSOR_TEST);
  for (const ShadowPass& pass : prepared_.shadowPasses) {
    const glm::ivec4& r = pass.scissor;
    glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
    if (pass.clear) glClear(GL_DEPTH_BUFFER_BIT);
    if (pass.batches.empty()) continue;
    depthProgram_.Use();
    depthProgram_.Set("uLightViewProj", pass.viewProj);
    stats_.shadowTriangles += DrawBatches(pass.batches, depthProgram_);
  }
  glDisable(GL_SCISSOR_TEST);
  work_.End();
  glDisable(GL_POLYGON_OFFSET_FILL);
}

Renderer::PixelRect Renderer::PictureRect(const RenderFrame& f, const Letterbox& box) const {
  if (!ready_ || !f.drawWorld) return {};
  // The camera's part of the letterboxed picture.
  const ViewRect& r = f.camera.rect;
  const float pictureBottom = static_cast<float>(box.windowHeight) - (box.offsetY + box.height);
  PixelRect p;
  p.x = static_cast<int>(std::round(box.offsetX + std::clamp(r.x, 0.f, 1.f) * box.width));
  p.y = static_cast<int>(std::round(pictureBottom + std::clamp(r.y, 0.f, 1.f) * box.height));
  p.width = static_cast<int>(std::round(std::clamp(r.width, 0.f, 1.f) * box.width));
  p.height = static_cast<int>(std::round(std::clamp(r.height, 0.f, 1.f) * box.height));
  return p.Empty() ? PixelRect{} : p;
}

void Renderer::Draw(const RenderFrame& f, const Letterbox& box, const QualitySettings& q) {
  Prepare(f, box, q);
  SubmitWorld(f);
  Compose(f);
}

void Renderer::Prepare(const RenderFrame& f, const Letterbox& box, const QualitySettings& q) {
  // The frame before may still be composed: its counts stay LastStats() until this one is drawn.
  const Stats shown = stats_;
  stats_ = {};
  prepared_.drawn = false;
  prepared_.shadowPasses.clear();
  prepared_.opaque.clear();
  prepared_.transparent.clear();
  const PixelRect picture = PictureRect(f, box);
  if (picture.Empty()) {
    prepared_.stats = stats_;
    stats_ = shown;
    return;
  }
  instances_.clear();
  const int vw = picture.width, vh = picture.height;

  View view;
  view.position = f.camera.position;
  view.drawDistance = std::min(q.drawDistance, f.camera.farClip);
  view.viewProj = CameraMath::Projection(f.camera, static_cast<float>(vw) / static_cast<float>(vh)) *
                  CameraMath::View(f.camera);
  ExtractPlanes(view.viewProj, view.planes);
  {
    // Outlines are judged in the finer of the drawn picture's pixels and the window's (a picture
    // drawn smaller is scaled up into the window, widening its errors).
    const float pixelRows = static_cast<float>(vh) * std::max(1.f, std::clamp(q.resolutionScale, 0.25f, 2.f));
    const float fov = glm::radians(std::clamp(f.camera.fieldOfView, 1.f, 179.f));
    view.lens = {true, pixelRows / (2.f * std::tan(fov * 0.5f)), view.position, CameraMath::Forward(f.camera)};
  }

  // Shadow casters: an orthographic box along the sun, around the part of the view near the
  // camera, snapped to whole texels so shadow edges do not crawl as the camera moves (and so the
  // kept map's texels stay what they were), its depth range in steps of an eighth of itself.
  const bool shadows = RenderShadowMap(f, q);
  if (shadows) {
    const glm::vec3 dir = glm::normalize(f.light.direction);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.f), dir, up);
    const float radius = q.shadowDistance;
    glm::vec3 centre = f.camera.position + CameraMath::Forward(f.camera) * (radius * 0.6f);
    glm::vec3 lc(lightView * glm::vec4(centre, 1.f));
    const float texel = 2.f * radius / static_cast<float>(q.shadowMapSize);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float depth = std::max(radius * 4.f, 200.f);
    lc.z = std::floor(lc.z / (depth / 8.f)) * (depth / 8.f);
    lightViewProj_ = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - depth,
                                     lc.z + depth) *
                     lightView;
    const ShadowCasterCache::Plan plan = CollectShadowCasters(f, view, lightView, {lc, dir, texel, q.shadowMapSize}, depth);
    shadowRing_ = prepared_.shadowKept ? glm::vec2(plan.ring) : glm::vec2(0.f);
    stats_.shadowCasters = static_cast<int>(instances_.size());
  }

  // Meshes wholly behind the nearest big boxes are left out: they would lose every pixel to them.
  occlusion_.Begin(view.viewProj, view.position, kOcclusionWidth,
                   std::max(1, static_cast<int>(std::lround(static_cast<double>(kOcclusionWidth) * vh / vw))));
  DrawOccluders(f, view, occlusion_, false);
  stats_.occluders = occlusion_.Occluders();
  Collect(f, view, false, prepared_.opaque, stats_.culled, &occlusion_);
  Collect(f, view, true, prepared_.transparent, stats_.culled, &occlusion_);
  stats_.instances = static_cast<int>(instances_.size()) - stats_.shadowCasters;

  prepared_.drawn = true;
  prepared_.picture = picture;
  prepared_.box = box;
  prepared_.quality = q;
  prepared_.view = view;
  prepared_.shadows = shadows;
  prepared_.stats = stats_;
  stats_ = shown;
}

void Renderer::SubmitWorld(const RenderFrame& f) {
  // The frame before is composed by now: what it drew with may go.
  retiredMeshes_.clear();
  stats_ = prepared_.stats;
  composition_ = {};
  if (!prepared_.drawn) return;
  prepared_.drawn = false;
  const PixelRect picture = prepared_.picture;
  const Letterbox& box = prepared_.box;
  const QualitySettings& q = prepared_.quality;
  const View& view = prepared_.view;
  const bool shadows = prepared_.shadows;
  work_.BeginFrame();
  const int vx = picture.x, vy = picture.y, vw = picture.width, vh = picture.height;

  // The minimap's top-down view, collected now so one upload serves every pass (and after the
  // frame before has drawn its own from what it collected).
  minimap_->Prepare(*this, f, box);
  UploadInstances();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // front faces are clockwise in our left-handed world
  glDisable(GL_BLEND);

  if (shadows) DrawShadowMap();
  minimap_->DrawKept(*this, f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows && prepared_.shadowKept ? keptTexture_ : shadowTexture_);
  glActiveTexture(GL_TEXTURE0);

  // Main view, into the scaled off-screen picture or straight into the window.
  const float scale = std::clamp(q.resolutionScale, 0.25f, 2.f);
  const bool scaled = std::abs(scale - 1.f) > 1e-3f;
  if (scaled) {
    EnsureSceneTarget(std::max(1, static_cast<int>(std::round(vw * scale))),
                      std::max(1, static_cast<int>(std::round(vh * scale))));
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glDisable(GL_SCISSOR_TEST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  // Solid meshes first, then the ground and the sky only where nothing solid covers them: all
  // three are opaque, so the order changes no pixel, only how many get shaded.
  const glm::vec2 fog = FogRange(f, view.drawDistance);
  SetLighting(meshProgram_, f, view.position, fog, shadows);
  meshProgram_.Set("uViewProj", view.viewProj);
  work_.Begin(GpuWorkCounter::kSolid);
  stats_.triangles = DrawBatches(prepared_.opaque, meshProgram_);
  work_.Begin(GpuWorkCounter::kBackdrop);
  SetLighting(groundProgram_, f, view.position, fog, shadows);
  DrawGround(f, view, view.drawDistance, false);
  DrawSky(f, view.viewProj);
  work_.Begin(GpuWorkCounter::kBlended);
  if (!prepared_.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    stats_.triangles += DrawBatches(prepared_.transparent, meshProgram_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawParticles(f, view);
  const RibbonPass::Counts ribbons = ribbons_.Draw(f, view.viewProj, fog, view.drawDistance);
  stats_.streaks = ribbons.streaks;
  stats_.bars = ribbons.bars;
  stats_.drawCalls += ribbons.drawCalls;
  work_.End();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Done with the sun's map: the mesh program's later draws (the minimap) should not hold the kept
  // map, which the raster threads may still be reading for this picture (with it bound, llvmpipe
  // made the minimap's draw wait about a millisecond).
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  composition_ = {true, scaled, picture, box.windowWidth, box.windowHeight};
}

void Renderer::Compose(const RenderFrame& f) {
  if (!composition_.drawn) return;
  composition_.drawn = false;
  const PixelRect& p = composition_.picture;
  // The next frame's Prepare() may have bound a framebuffer or a texture since the world's passes.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (composition_.scaled) {
    pictureCopy_.Draw(sceneColour_, p.x, p.y, p.width, p.height);
    ++stats_.drawCalls;
  }
  // What the world's passes left set, for the minimap.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  minimap_->Draw(*this, f);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glViewport(0, 0, composition_.windowWidth, composition_.windowHeight);
}

}  // namespace sf::desktop
