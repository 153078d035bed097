#include "app/desktop/MinimapPass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Debug.h"

namespace sf::desktop {

namespace {

constexpr glm::vec3 kMapBackground{0.07f, 0.09f, 0.11f};
constexpr glm::vec2 kMapNoFog{1e8f, 2e8f};
// The map looks straight down from a fixed height over the ground (not over the followed
// object), so a kept pixel's depth is the same whichever height the player flies at.
constexpr float kMapEyeHeight = 1000.f, kMapNear = 1.f, kMapFar = 2000.f;
// A patch drawn again reaches this many pixels beyond its area on every side, for rounding.
constexpr int kPatchMargin = 1;
// More patches than this in one frame are drawn as the one rectangle around them all.
constexpr size_t kMaxPatches = 16;
// Seen from above, a mesh narrower than this many map pixels (a road's dash, a lamp post) shows
// or not depending on where the pixels' centres fall. The kept picture's pixels sit still on the
// world while the map glides; such meshes are drawn afresh at the map's exact position instead,
// so they keep showing (and flickering) as the map moves just as they always did.
constexpr float kThinPixels = 2.f;

// Copies the kept picture's pixels (colour and depth) into the map's square of the window.
const char* const kCopyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* const kCopyFragment = R"(#version 330 core
uniform sampler2D uColour;
uniform sampler2D uDepth;
uniform vec2 uOffset;  // kept-picture pixel minus window pixel
out vec4 fragColour;
void main() {
  ivec2 t = ivec2(gl_FragCoord.xy + uOffset);
  fragColour = texelFetch(uColour, t, 0);
  gl_FragDepth = texelFetch(uDepth, t, 0).r;
}
)";

bool AreasOverlap(const GroundArea& a, const GroundArea& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

}  // namespace

GroundArea MinimapPass::AreaOf(const MeshInstance& inst, const Renderer::GpuMesh& mesh) {
  const glm::mat4& m = inst.world;
  glm::vec3 centre, h;
  Renderer::BoundsOf(mesh, centre, h);
  const glm::vec3 c(m * glm::vec4(centre, 1.f));
  const float ex = std::abs(m[0][0]) * h.x + std::abs(m[1][0]) * h.y + std::abs(m[2][0]) * h.z;
  const float ez = std::abs(m[0][2]) * h.x + std::abs(m[1][2]) * h.y + std::abs(m[2][2]) * h.z;
  return {{c.x - ex, c.z - ez}, {c.x + ex, c.z + ez}};
}

MinimapPass::Key MinimapPass::KeyOf(const RenderFrame& f, const Renderer& r, float density) const {
  const DirectionalLight& l = f.light;
  const Ground& g = f.ground;
  return {density,
          l.direction.x, l.direction.y, l.direction.z, l.colour.x, l.colour.y, l.colour.z, l.intensity,
          f.ambient.x, f.ambient.y, f.ambient.z,
          g.enabled ? 1.f : 0.f, g.height, g.colour.x, g.colour.y, g.colour.z, g.lineColour.x, g.lineColour.y,
          g.lineColour.z, g.cellSize,
          static_cast<float>(r.meshReplacements_)};
}

glm::mat4 MinimapPass::Projection(const GroundArea& shown, float groundHeight) {
  // Seen from above with north (+Z) up: view x is world x and view y is world z.
  const float eye = groundHeight + kMapEyeHeight;
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.f, eye, 0.f), glm::vec3(0.f, eye - 1.f, 0.f), glm::vec3(0.f, 0.f, 1.f));
  return glm::orthoLH_NO(shown.lo.x, shown.hi.x, shown.lo.y, shown.hi.y, kMapNear, kMapFar) * view;
}

GroundArea MinimapPass::GridArea(int x0, int y0, int width, int height) const {
  const float d = density_;
  return {{static_cast<float>(x0) / d, static_cast<float>(y0) / d},
          {static_cast<float>(x0 + width) / d, static_cast<float>(y0 + height) / d}};
}

const GroundArea* MinimapPass::InPicture(const RenderFrame& f, size_t i) const {
  const GroundArea* a = tracker_.Kept(i);
  if (!a || std::min(a->hi.x - a->lo.x, a->hi.y - a->lo.y) * density_ < kThinPixels) return nullptr;
  // Only what stands level: a slope's depth changes across a pixel, and half a pixel's offset
  // would let it swallow what lies on it (a ramp's treads, a car driving up).
  const glm::mat4& m = f.meshes[i].world;
  const float tilt = std::max({std::abs(m[1][0]), std::abs(m[1][2]), std::abs(m[0][1]), std::abs(m[2][1])});
  const float size = std::max({std::abs(m[0][0]), std::abs(m[1][1]), std::abs(m[2][2])});
  if (f.meshes[i].primitive == Primitive::Mesh || tilt > size * 1e-4f) return nullptr;
  return a;
}

void MinimapPass::AppendBatches(Renderer& r, const RenderFrame& f, const std::vector<size_t>& picks,
                                std::vector<Renderer::Batch>& out) const {
  struct Pick {
    const Renderer::GpuMesh* mesh;
    bool seeThrough;
    uint64_t id;
    size_t index;
  };
  std::vector<Pick> order;
  order.reserve(picks.size());
  for (size_t i : picks) {
    const MeshInstance& inst = f.meshes[i];
    if (inst.colour.w <= 0.f) continue;
    if (std::abs(glm::determinant(glm::mat3(inst.world))) < 1e-12f) continue;  // squashed flat
    // The level of detail follows from the matrix and the map's scale alone, both part of what
    // decides whether a kept mesh changed or the whole picture is drawn again.
    if (const Renderer::GpuMesh* mesh = r.MeshFor(inst, density_, PrimitiveDetail::kOutlineError))
      order.push_back({mesh, inst.colour.w < 1.f, inst.id, i});
  }
  // Solid before see-through (the map draws both opaque), then by mesh and id: any subset comes
  // out in the order it has in the whole, so a patch ties equal depths as the whole picture did.
  std::sort(order.begin(), order.end(), [](const Pick& a, const Pick& b) {
    return std::tie(a.seeThrough, a.mesh, a.id, a.index) < std::tie(b.seeThrough, b.mesh, b.id, b.index);
  });
  for (const Pick& p : order) {
    const size_t next = r.InstanceCount();
    if (out.empty() || out.back().mesh != p.mesh || out.back().first + out.back().count != next)
      out.push_back({p.mesh, next, 0, 0.f, false, false});
    r.AppendInstance(f.meshes[p.index]);
    ++out.back().count;
  }
}

void MinimapPass::SetCached(bool on) {
  cached_ = on;
  if (!on) cacheValid_ = false;
}

void MinimapPass::Prepare(Renderer& r, const RenderFrame& f, const Letterbox& box) {
  active_ = fromCache_ = rebuild_ = false;
  full_.clear();
  live_.clear();
  repairs_.clear();
  if (!f.minimap.enabled) {
    tracker_.Reset();
    cacheValid_ = false;
    return;
  }
  const glm::vec2 topLeft = box.DesignToWindow({f.minimap.rect.x, f.minimap.rect.y});
  mapW_ = static_cast<int>(std::round(f.minimap.rect.width * box.scale));
  mapH_ = static_cast<int>(std::round(f.minimap.rect.height * box.scale));
  mapX_ = static_cast<int>(std::round(topLeft.x));
  mapY_ = static_cast<int>(std::round(static_cast<float>(box.windowHeight) - topLeft.y)) - mapH_;
  if (mapW_ <= 0 || mapH_ <= 0) return;
  active_ = true;
  density_ = static_cast<float>(mapH_) / std::max(f.minimap.worldSize, 1.f);
  // The map's square as it always was, centred on the followed object; the kept picture's part
  // of it is taken from the nearest whole pixels (at most half a pixel off).
  const float halfH = std::max(f.minimap.worldSize, 1.f) * 0.5f;
  const float halfW = halfH * static_cast<float>(mapW_) / static_cast<float>(mapH_);
  const glm::vec2 target(f.minimap.target.x, f.minimap.target.z);
  shown_ = {target - glm::vec2(halfW, halfH), target + glm::vec2(halfW, halfH)};
  viewX_ = static_cast<int>(std::lround(static_cast<double>(shown_.lo.x) * density_));
  viewY_ = static_cast<int>(std::lround(static_cast<double>(shown_.lo.y) * density_));

  const StaticMeshTracker::Changes& changes = tracker_.Update(f.meshes, [&](const MeshInstance& m) {
    const Renderer::GpuMesh* mesh = r.MeshFor(m);
    const glm::vec2 at(m.world[3].x, m.world[3].z);
    return mesh ? AreaOf(m, *mesh) : GroundArea{at, at};
  });
  if (!cached_) cacheValid_ = false;
  fromCache_ = cached_ && CopyReady() && PlanCache(r, f, changes, density_);

  // Drawn afresh: what the kept picture does not hold, on the map's square.
  std::vector<size_t> keptPicks, movingPicks;
  for (size_t i = 0; i < f.meshes.size(); ++i) {
    if (fromCache_ && InPicture(f, i)) continue;
    const GroundArea* kept = tracker_.Kept(i);
    if (kept) {
      if (AreasOverlap(*kept, shown_)) keptPicks.push_back(i);
      continue;
    }
    const Renderer::GpuMesh* mesh = r.MeshFor(f.meshes[i]);
    if (mesh && AreasOverlap(AreaOf(f.meshes[i], *mesh), shown_)) movingPicks.push_back(i);
  }
  // Without the kept picture the still meshes come first all the same, so both ways tie alike.
  AppendBatches(r, f, keptPicks, live_);
  AppendBatches(r, f, movingPicks, live_);
  r.stats_.mapKept = fromCache_ ? static_cast<int>(tracker_.KeptCount()) : 0;
}

bool MinimapPass::PlanCache(Renderer& r, const RenderFrame& f, const StaticMeshTracker::Changes& changes,
                            float density) {
  const Key key = KeyOf(f, r, density);
  if (!keySeen_) {
    keySeen_ = true;
    keyStill_ = StaticMeshTracker::kSettleFrames;
  } else if (key != lastKey_) {
    keyStill_ = 0;
  } else if (keyStill_ < StaticMeshTracker::kSettleFrames) {
    ++keyStill_;
  }
  lastKey_ = key;
  if (tracker_.KeptCount() == 0) {
    cacheValid_ = false;
    return false;
  }
  const bool viewInside = viewX_ >= cacheX_ && viewY_ >= cacheY_ && viewX_ + mapW_ <= cacheX_ + cache_.width &&
                          viewY_ + mapH_ <= cacheY_ + cache_.height;
  // A kept picture of part of the city is drawn again around the map once the map leaves it.
  bool all = !cacheValid_ || changes.newLayout || key != cacheKey_ || (partial_ && !viewInside);
  // While the scale or the light keeps changing (a window being resized) the map is drawn
  // afresh; the kept picture is made once it has held still.
  if (all && keyStill_ < StaticMeshTracker::kSettleFrames) {
    cacheValid_ = false;
    return false;
  }

  std::vector<size_t> picks;
  if (!all) {
    int64_t pixels = 0;
    for (const GroundArea& a : changes.areas) {
      Repair p;
      p.x = static_cast<int>(std::floor(a.lo.x * density)) - kPatchMargin - cacheX_;
      p.y = static_cast<int>(std::floor(a.lo.y * density)) - kPatchMargin - cacheY_;
      p.width = static_cast<int>(std::ceil(a.hi.x * density)) + kPatchMargin - cacheX_ - p.x;
      p.height = static_cast<int>(std::ceil(a.hi.y * density)) + kPatchMargin - cacheY_ - p.y;
      if (p.x < 0 || p.y < 0 || p.x + p.width > cache_.width || p.y + p.height > cache_.height) {
        if (!partial_) {
          all = true;  // joined outside the kept area: it grows
          break;
        }
        const int x1 = std::min(p.x + p.width, cache_.width), y1 = std::min(p.y + p.height, cache_.height);
        p.x = std::max(p.x, 0);
        p.y = std::max(p.y, 0);
        p.width = x1 - p.x;
        p.height = y1 - p.y;
        if (p.width <= 0 || p.height <= 0) continue;  // outside the part kept
      }
      pixels += int64_t{p.width} * p.height;
      repairs_.push_back(std::move(p));
    }
    if (repairs_.size() > kMaxPatches) {
      Repair around = repairs_.front();
      for (const Repair& p : repairs_) {
        const int x1 = std::max(around.x + around.width, p.x + p.width);
        const int y1 = std::max(around.y + around.height, p.y + p.height);
        around.x = std::min(around.x, p.x);
        around.y = std::min(around.y, p.y);
        around.width = x1 - around.x;
        around.height = y1 - around.y;
      }
      repairs_.assign(1, around);
      pixels = int64_t{around.width} * around.height;
    }
    if (pixels * 4 > int64_t{cache_.width} * cache_.height) all = true;  // cheaper drawn whole
  }

  if (all) {
    repairs_.clear();
    GroundArea bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (size_t i = 0; i < f.meshes.size(); ++i) {
      if (const GroundArea* a = InPicture(f, i)) {
        bounds.lo = glm::min(bounds.lo, a->lo);
        bounds.hi = glm::max(bounds.hi, a->hi);
      }
    }
    if (maxSide_ == 0) {
      GLint limit = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
      maxSide_ = std::min(kMaxSide, static_cast<int>(limit));
    }
    cacheValid_ = false;
    // Half a map beyond the kept meshes on every side, so the map's square stays inside while
    // its centre is over them; or, when that is too large, the largest square around the map.
    int64_t x0 = static_cast<int64_t>(std::floor(bounds.lo.x * density)) - mapW_ / 2 - 2;
    int64_t y0 = static_cast<int64_t>(std::floor(bounds.lo.y * density)) - mapH_ / 2 - 2;
    int64_t w = static_cast<int64_t>(std::ceil(bounds.hi.x * density)) + mapW_ / 2 + 2 - x0;
    int64_t h = static_cast<int64_t>(std::ceil(bounds.hi.y * density)) + mapH_ / 2 + 2 - y0;
    partial_ = w > maxSide_ || h > maxSide_ || w * h > kMaxPixels;
    if (partial_) {
      const int side = std::min(maxSide_, static_cast<int>(std::sqrt(static_cast<double>(kMaxPixels))));
      if (side < std::max(mapW_, mapH_) + 4) {
        if (!tooLarge_)
          Debug::LogWarning("The minimap (" + std::to_string(mapW_) + " x " + std::to_string(mapH_) +
                            " pixels) is larger than the picture it may keep; it is drawn afresh every frame.");
        tooLarge_ = true;
        return false;
      }
      x0 = viewX_ + mapW_ / 2 - side / 2;
      y0 = viewY_ + mapH_ / 2 - side / 2;
      w = h = side;
    }
    tooLarge_ = false;
    if (!EnsureTarget(cache_, static_cast<int>(w), static_cast<int>(h))) return false;
    cacheX_ = static_cast<int>(x0);
    cacheY_ = static_cast<int>(y0);
    cacheKey_ = key;
    cacheValid_ = rebuild_ = true;
    const GroundArea region = GridArea(cacheX_, cacheY_, cache_.width, cache_.height);
    for (size_t i = 0; i < f.meshes.size(); ++i) {
      const GroundArea* a = InPicture(f, i);
      if (a && AreasOverlap(*a, region)) picks.push_back(i);
    }
    AppendBatches(r, f, picks, full_);
    r.stats_.mapRedrawn = static_cast<int>(picks.size());
  } else {
    for (Repair& p : repairs_) {
      const GroundArea patch = GridArea(cacheX_ + p.x, cacheY_ + p.y, p.width, p.height);
      picks.clear();
      for (size_t i = 0; i < f.meshes.size(); ++i) {
        const GroundArea* a = InPicture(f, i);
        if (a && AreasOverlap(*a, patch)) picks.push_back(i);
      }
      AppendBatches(r, f, picks, p.batches);
      r.stats_.mapRedrawn += static_cast<int>(picks.size());
    }
  }
  return viewX_ >= cacheX_ && viewY_ >= cacheY_ && viewX_ + mapW_ <= cacheX_ + cache_.width &&
         viewY_ + mapH_ <= cacheY_ + cache_.height;
}

void MinimapPass::DrawGroundAndBatches(Renderer& r, const RenderFrame& f, const glm::mat4& viewProj,
                                       glm::vec2 centre, float extent, const std::vector<Renderer::Batch>& batches,
                                       int& triangles) {
  Renderer::View v;
  v.position = glm::vec3(centre.x, f.ground.height + kMapEyeHeight, centre.y);
  v.viewProj = viewProj;
  r.SetLighting(r.groundProgram_, f, v.position, kMapNoFog, false);
  r.DrawGround(f, v, extent, true);
  r.SetLighting(r.meshProgram_, f, v.position, kMapNoFog, false);
  r.meshProgram_.Set("uViewProj", viewProj);
  triangles += r.DrawBatches(batches, r.meshProgram_);
}

void MinimapPass::DrawKept(Renderer& r, const RenderFrame& f) {
  if (!active_ || !(rebuild_ || !repairs_.empty())) return;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kMapBackground.x, kMapBackground.y, kMapBackground.z, 1.f);
  int cacheTriangles = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
  glViewport(0, 0, cache_.width, cache_.height);
  const glm::mat4 vp = Projection(GridArea(cacheX_, cacheY_, cache_.width, cache_.height), f.ground.height);
  const glm::vec2 centre((static_cast<float>(cacheX_) + cache_.width * 0.5f) / density_,
                         (static_cast<float>(cacheY_) + cache_.height * 0.5f) / density_);
  const float extent = static_cast<float>(std::max(cache_.width, cache_.height)) / density_;
  if (rebuild_) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawGroundAndBatches(r, f, vp, centre, extent, full_, cacheTriangles);
  }
  glEnable(GL_SCISSOR_TEST);
  for (const Repair& p : repairs_) {
    glScissor(p.x, p.y, p.width, p.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawGroundAndBatches(r, f, vp, centre, extent, p.batches, cacheTriangles);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MinimapPass::Draw(Renderer& r, const RenderFrame& f) {
  if (!active_) return;
  glClearColor(kMapBackground.x, kMapBackground.y, kMapBackground.z, 1.f);
  glViewport(mapX_, mapY_, mapW_, mapH_);
  glScissor(mapX_, mapY_, mapW_, mapH_);
  glEnable(GL_SCISSOR_TEST);
  const glm::mat4 vp = Projection(shown_, f.ground.height);
  const glm::vec2 centre = (shown_.lo + shown_.hi) * 0.5f;
  r.work_.Begin(GpuWorkCounter::kMinimap);
  int triangles = 0;
  if (fromCache_) {
    // The kept picture's colour and depth, pixel for pixel; then what moves, depth-tested on it.
    copyProgram_.Use();
    copyProgram_.Set("uColour", 2);
    copyProgram_.Set("uDepth", 3);
    copyProgram_.Set("uOffset", glm::vec2(static_cast<float>(viewX_ - cacheX_ - mapX_),
                                           static_cast<float>(viewY_ - cacheY_ - mapY_)));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cache_.colour);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, cache_.depth);
    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(r.emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++r.stats_.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    r.SetLighting(r.meshProgram_, f, glm::vec3(centre.x, f.ground.height + kMapEyeHeight, centre.y), kMapNoFog,
                  false);
    r.meshProgram_.Set("uViewProj", vp);
    triangles = r.DrawBatches(live_, r.meshProgram_);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawGroundAndBatches(r, f, vp, centre, std::max(f.minimap.worldSize, 1.f) * 2.f, live_, triangles);
  }
  r.work_.End();
  glDisable(GL_SCISSOR_TEST);
  int meshes = 0;
  for (const Renderer::Batch& b : live_) meshes += static_cast<int>(b.count);
  r.stats_.mapMeshes = meshes;
  r.stats_.mapTriangles = triangles;
}

bool MinimapPass::CopyReady() {
  if (copyProgram_.Ok()) return true;
  if (copyFailed_) return false;
  if (!copyProgram_.Build("minimap copy", kCopyVertex, kCopyFragment)) {
    copyFailed_ = true;
    Debug::LogWarning("The minimap cannot keep a picture of the still city (its copy shader failed, see above); "
                      "it is drawn afresh every frame.");
    return false;
  }
  return true;
}

bool MinimapPass::EnsureTarget(Target& t, int width, int height) {
  if (t.fbo && t.width == width && t.height == height) return true;
  if (t.failed && t.width == width && t.height == height) return false;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.colour);
    glGenTextures(1, &t.depth);
  }
  const auto setUp = [](GLuint tex, GLint format, GLenum layout, GLenum type, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  setUp(t.colour, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
  setUp(t.depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    FreeTarget(t);
    Debug::LogWarning("The minimap's kept picture (" + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels) cannot be set up; the minimap is drawn afresh every frame.");
  }
  t.width = width;
  t.height = height;
  t.failed = !ok;
  return ok;
}

void MinimapPass::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.colour) glDeleteTextures(1, &t.colour);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = {};
}

void MinimapPass::Shutdown() {
  FreeTarget(cache_);
  copyProgram_.Destroy();
  copyFailed_ = false;
  tracker_.Reset();
  cacheValid_ = tooLarge_ = keySeen_ = false;
  maxSide_ = 0;
}

}  // namespace sf::desktop
