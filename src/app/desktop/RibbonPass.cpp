/*
 * Draws bars and streaks as instances of one unit quad, which the vertex shader stretches between
 * two points and turns toward the camera. Init() must succeed before Draw() does anything. Draw()
 * fills ribbons_ with the bars, uploads and draws them with ordinary blending, then reuses the
 * same list and buffer for the additive streaks. It sets its own blend, depth and culling state
 * and puts fixed values back at the end.
 */
#include "app/desktop/RibbonPass.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/core/Debug.h"
#include "platform/render/CameraMath.h"

namespace sf::desktop {
namespace {

// The cross product of the ribbon's axis and the line of sight is perpendicular to both, so the
// width lies square to the viewer. It vanishes when the ribbon points straight at the eye or has
// no length; uCamUp then stands in, which avoids a division by zero.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // x: 0..1 along the ribbon, y: -0.5..0.5 across
layout(location = 1) in vec4 iA;
layout(location = 2) in vec4 iB;
layout(location = 3) in vec4 iColour;
layout(location = 4) in float iStartAlpha;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCamUp;
out vec4 vColour;
out float vAcross;
out vec3 vWorld;
void main() {
  vec3 p = mix(iA.xyz, iB.xyz, aCorner.x);
  float w = mix(iA.w, iB.w, aCorner.x);
  vec3 side = cross(iB.xyz - iA.xyz, p - uCameraPos);
  float len = length(side);
  side = len > 1e-6 ? side / len : uCamUp;
  vec3 world = p + side * aCorner.y * w;
  vColour = vec4(iColour.rgb, iColour.a * mix(iStartAlpha, 1.0, aCorner.x));
  vAcross = aCorner.y * 2.0;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Bars (uGlow 0) keep their flat colour and ignore fog. For streaks vAcross runs from -1 to 1 and
// the opacity falls from full at 0.3 through half at 0.65 to nothing at the edge.
const char* const kFragment = R"(#version 330 core
uniform int uGlow;
uniform vec3 uCameraPos;
uniform vec2 uFog;
in vec4 vColour;
in float vAcross;
in vec3 vWorld;
out vec4 fragColour;
void main() {
  if (uGlow == 0) {
    fragColour = vColour;
    return;
  }
  // Soft edges and a white-hot core; fog dims the glow instead of tinting it.
  float across = abs(vAcross);
  float a = vColour.a * (1.0 - smoothstep(0.3, 1.0, across));
  float d = length(vWorld - uCameraPos);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vec3 rgb = mix(vColour.rgb, vec3(1.0), 1.0 - smoothstep(0.0, 0.45, across));
  fragColour = vec4(rgb, a * (1.0 - f));
}
)";

// Thirteen floats: two ends of four, a colour of four and the start alpha, in the order of
// Ribbon's fields.
constexpr GLsizei kStride = sizeof(float) * 13;
// The tail of a streak is this share of its head's width.
constexpr float kTailWidth = 0.35f;
// The fill of a bar is this share of the bar's height, inset in its dark back.
constexpr float kFillHeight = 0.64f;
// Far away, ribbons keep at least this width per metre of distance (about two pixels of a
// 720-pixel-high picture for a streak, a readable bar of some thirty pixels), so a distant
// tracer or an enemy's bar does not shrink to nothing.
constexpr float kMinStreakWidthPerMetre = 0.004f;
constexpr float kMinBarWidthPerMetre = 0.055f;

}  // namespace

RibbonPass::~RibbonPass() { Shutdown(); }

bool RibbonPass::Init() {
  Shutdown();
  if (!program_.Build("ribbons", kVertex, kFragment)) {
    Debug::LogError("Tracers and health bars cannot be drawn: their shader failed (see above).");
    return false;
  }
  const float corners[] = {0.f, -0.5f, 1.f, -0.5f, 1.f, 0.5f, 0.f, -0.5f, 1.f, 0.5f, 0.f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &quad_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // Each glVertexAttribPointer call records the buffer bound at that moment, so this one is bound
  // before attributes 1 to 4 are described. Upload() later replaces its storage under the same
  // name, which keeps the vertex array valid.
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLint sizes[] = {4, 4, 4, 1};
  size_t offset = 0;
  for (GLuint a = 1; a <= 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a - 1], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(a, 1);
    offset += static_cast<size_t>(sizes[a - 1]) * sizeof(float);
  }
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// Init() sets ready_ last, so a pass that never became ready owns no buffers and this makes no GL
// calls. Clearing bufferBytes_ makes the first Upload() after a new Init() size the buffer afresh.
void RibbonPass::Shutdown() {
  if (!ready_) return;
  program_.Destroy();
  const GLuint buffers[] = {quad_, buffer_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao_);
  vao_ = quad_ = buffer_ = 0;
  bufferBytes_ = 0;
  ready_ = false;
}

// Capacity at least doubles when it is outgrown: 5200 bytes that must hold 5252 become 10400.
// Respecifying the storage with null lets the driver hand out fresh memory while an earlier draw
// still reads the old, which matters because Draw() may upload twice in one frame.
void RibbonPass::Upload(const std::vector<Ribbon>& ribbons) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = ribbons.size() * sizeof(Ribbon);
  if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), ribbons.data());
}

RibbonPass::Counts RibbonPass::Draw(const RenderFrame& f, const glm::mat4& viewProj, glm::vec2 fog, float drawDistance) {
  static_assert(sizeof(Ribbon) == kStride, "the ribbon layout is what the vertex shader reads");
  Counts counts;
  if (!ready_ || (f.streaks.empty() && f.bars.empty())) return counts;
  const glm::vec3 eye = f.camera.position;
  const glm::vec3 right = CameraMath::Right(f.camera);
  const glm::vec3 up = CameraMath::Up(f.camera);

  program_.Use();
  program_.Set("uViewProj", viewProj);
  program_.Set("uCameraPos", eye);
  program_.Set("uCamUp", up);
  program_.Set("uFog", fog);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);

  // Bars: the dark back, then the fill over it from the left.
  ribbons_.clear();
  for (const WorldBar& bar : f.bars) {
    const float distance = glm::length(bar.position - eye);
    if (distance > drawDistance || bar.width <= 0.f) continue;
    // A bar 1 m wide at 40 m needs 40 * 0.055 = 2.2 m, so it grows 2.2 times in both directions;
    // at 10 m it keeps its size. The width check above keeps this division valid.
    const float grow = std::max(1.f, distance * kMinBarWidthPerMetre / bar.width);
    WorldBar sized = bar;
    sized.width *= grow;
    sized.height *= grow;
    // A grown bar grows upward from its bottom edge, clear of what it floats over.
    const glm::vec3 centre = bar.position + up * ((sized.height - bar.height) * 0.5f);
    const glm::vec3 left = centre - right * (sized.width * 0.5f);
    const glm::vec3 end = left + right * sized.width;
    const float fill = std::clamp(bar.fill, 0.f, 1.f);
    ribbons_.push_back({{left.x, left.y, left.z, sized.height}, {end.x, end.y, end.z, sized.height},
                        {bar.backColour.x, bar.backColour.y, bar.backColour.z, bar.backColour.w}, 1.f});
    if (fill <= 0.f) continue;
    // The same margin is left on all four sides. A bar 1 m by 0.2 m has an inset of 0.036 m, so a
    // half fill is 0.464 m long. The max() below covers bars too short to hold both margins.
    const float inset = sized.height * (1.f - kFillHeight) * 0.5f;
    const glm::vec3 a = left + right * inset;
    const glm::vec3 b = a + right * std::max(0.f, (sized.width - 2.f * inset) * fill);
    const float h = sized.height * kFillHeight;
    ribbons_.push_back({{a.x, a.y, a.z, h}, {b.x, b.y, b.z, h},
                        {bar.fillColour.x, bar.fillColour.y, bar.fillColour.z, bar.fillColour.w}, 1.f});
    ++counts.bars;
  }
  if (!ribbons_.empty()) {
    Upload(ribbons_);
    program_.Set("uGlow", 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);  // the fill lies exactly on its back
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ribbons_.size()));
    glDepthFunc(GL_LESS);
    ++counts.drawCalls;
  }

  // Streaks glow: added onto what lies behind them, in any order.
  ribbons_.clear();
  for (const Streak& s : f.streaks) {
    const float headDistance = glm::length(s.head - eye);
    if (s.colour.w <= 0.f || headDistance > drawDistance) continue;
    // Each end is widened for its own distance: a 0.1 m streak with its head at 100 m and its tail
    // at 60 m is 0.4 m wide at the head and 0.24 m at the tail.
    const float headWidth = std::max(s.width, headDistance * kMinStreakWidthPerMetre);
    const float tailWidth = std::max(s.width * kTailWidth, glm::length(s.tail - eye) * kMinStreakWidthPerMetre);
    ribbons_.push_back({{s.tail.x, s.tail.y, s.tail.z, tailWidth}, {s.head.x, s.head.y, s.head.z, headWidth},
                        {s.colour.x, s.colour.y, s.colour.z, s.colour.w}, 0.f});
  }
  if (!ribbons_.empty()) {
    Upload(ribbons_);
    program_.Set("uGlow", 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ribbons_.size()));
    ++counts.drawCalls;
    counts.streaks = static_cast<int>(ribbons_.size());
  }

  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  // Depth writes must come back on, since a depth clear is masked as well while they are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return counts;
}

}  // namespace sf::desktop
