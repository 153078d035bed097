#include "app/desktop/DepthCopy.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

// A triangle twice the part's size whose middle covers it.
const char* const kDepthCopyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// texelFetch reads the stored texel unfiltered; the sampler object turns off the shadow map's
// compare mode, under which a plain sampler's result would be undefined. With uSteps > 0 the
// texel is taken as step q of uSteps (2^24 - 1), which the sampler reads as q * uReadScale in a
// float (uReadScale = 1 / uSteps rounded to a float; llvmpipe's rounds up, so the float read is
// a little high, and writing it back as it is moves deep texels a step farther each copy). q is
// found as the candidate that reads back as the texel did, and written as q / uSteps, the depth
// a fragment at step q has.
const char* const kDepthCopyFragment = R"(#version 330 core
uniform sampler2D uDepth;
uniform vec2 uOffset;  // source texel minus window pixel
uniform float uSteps;  // 0: write the depth as read
uniform float uReadScale;
void main() {
  float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy + uOffset), 0).r;
  if (uSteps == 0.0) {
    gl_FragDepth = d;
    return;
  }
  float q = floor(d * uSteps);
  if (q * uReadScale != d) q += (q + 1.0) * uReadScale == d ? 1.0 : -1.0;
  gl_FragDepth = q / uSteps;
}
)";

const char* const kDepthReadFragment = R"(#version 330 core
uniform sampler2D uDepth;
out vec4 fragColour;
void main() { fragColour = vec4(texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r, 0.0, 0.0, 1.0); }
)";

// The check at start: a map this many texels a side, its depths spread over the whole range.
constexpr int kCheckSide = 128;

}  // namespace

DepthCopy::~DepthCopy() { Shutdown(); }

bool DepthCopy::Init() {
  Shutdown();
  if (!program_.Build("depth copy", kDepthCopyVertex, kDepthCopyFragment) ||
      !readProgram_.Build("depth read", kDepthCopyVertex, kDepthReadFragment)) {
    Debug::LogWarning("The shadow map's depth copy shader failed (see above); the map is copied with blits.");
    Shutdown();
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ready_ = ChooseStep();
  if (!ready_) {
    Debug::Log("The shadow map's depths do not come through a shader unchanged on this driver; the map is "
               "copied with blits.");
    Shutdown();
  }
  return ready_;
}

bool DepthCopy::ChooseStep() {
  // A source map of depths spread over the whole range (both ends too), its copy and the copy's
  // copy: a shader must read all three alike.
  GLuint tex[3] = {0, 0, 0}, fbo[3] = {0, 0, 0};
  glGenTextures(3, tex);
  glGenFramebuffers(3, fbo);
  std::vector<float> depths(static_cast<size_t>(kCheckSide) * kCheckSide);
  for (size_t i = 0; i < depths.size(); ++i)
    depths[i] = static_cast<float>(static_cast<double>((i * 2654435761u) & 0xFFFFFFu) / 16777215.0);
  depths[0] = 0.f;
  depths[1] = 1.f;
  depths[2] = std::nextafter(1.f, 0.f);
  for (int i = 0; i < 3; ++i) {
    glBindTexture(GL_TEXTURE_2D, tex[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kCheckSide, kCheckSide, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 i == 0 ? depths.data() : nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex[i], 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  const std::vector<float> source = ReadBack(tex[0], kCheckSide, kCheckSide);
  bool found = false;
  for (const int bits : {0, 24}) {
    stepBits_ = bits;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[1]);
    Draw(tex[0], 0, 0, kCheckSide, kCheckSide, {0, 0}, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[2]);
    Draw(tex[1], 0, 0, kCheckSide, kCheckSide, {0, 0}, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (ReadBack(tex[1], kCheckSide, kCheckSide) == source && ReadBack(tex[2], kCheckSide, kCheckSide) == source) {
      found = true;
      break;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(3, fbo);
  glDeleteTextures(3, tex);
  return found;
}

std::vector<float> DepthCopy::ReadBack(unsigned depthTexture, int width, int height) {
  GLuint colour = 0, fbo = 0;
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  readProgram_.Use();
  readProgram_.Set("uDepth", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, depthTexture);
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindSampler(0, 0);
  std::vector<float> texels(static_cast<size_t>(width) * height);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RED, GL_FLOAT, texels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &colour);
  glEnable(GL_DEPTH_TEST);
  return texels;
}

void DepthCopy::Shutdown() {
  program_.Destroy();
  readProgram_.Destroy();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  vao_ = sampler_ = 0;
  ready_ = false;
}

void DepthCopy::Draw(unsigned depthTexture, int x, int y, int width, int height, glm::ivec2 offset, int unit) {
  glViewport(x, y, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  program_.Use();
  program_.Set("uDepth", unit);
  program_.Set("uOffset", glm::vec2(offset));
  const double steps = stepBits_ == 0 ? 0.0 : std::ldexp(1.0, stepBits_) - 1.0;
  program_.Set("uSteps", static_cast<float>(steps));
  program_.Set("uReadScale", stepBits_ == 0 ? 1.f : static_cast<float>(1.0 / steps));
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, depthTexture);
  glBindSampler(static_cast<GLuint>(unit), sampler_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindSampler(static_cast<GLuint>(unit), 0);
  glActiveTexture(GL_TEXTURE0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace sf::desktop
