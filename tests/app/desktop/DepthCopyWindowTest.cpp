// The shadow map's depth copy by drawing, both ways (from the kept map, slid, into the sampled
// shadow map with its compare mode on, and back), over a map holding every 24-bit depth: the copy
// stores each texel's depth to the bit, a shader reads it as it read the source, copies of copies
// stay the same (the kept map is copied every frame), and the pixels outside the copied part keep
// what they held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>

#include "app/desktop/DepthCopy.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

// 4,096 x 4,096 texels: one for each step of a 24-bit depth buffer.
constexpr int kSide = 4096;
constexpr uint32_t kDepthSteps = 1u << 24;

const char* const kFillVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kFillFragment = R"(#version 330 core
uniform float uSeed;
void main() {
  uint i = uint(gl_FragCoord.y) * 4096u + uint(gl_FragCoord.x);
  uint step = (i * 2654435761u + uint(uSeed)) & 0xFFFFFFu;
  gl_FragDepth = float(step) / 16777215.0;
}
)";

class DepthCopyWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    Debug::SetEcho(false);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    DesktopOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    ASSERT_TRUE(window_.Open(options));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit < kSide) GTEST_SKIP() << "this driver's textures stop at " << limit << " texels";
    ASSERT_TRUE(copy_.Init());
    ASSERT_TRUE(fill_.Build("depth pattern", kFillVertex, kFillFragment));
    glGenVertexArrays(1, &vao_);
    for (int i = 0; i < 2; ++i) {
      glGenTextures(1, &texture_[i]);
      glBindTexture(GL_TEXTURE_2D, texture_[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSide, kSide, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, i == kShadow ? GL_LINEAR : GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, i == kShadow ? GL_LINEAR : GL_NEAREST);
      if (i == kShadow) {  // as the renderer samples its shadow map
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      }
      glGenFramebuffers(1, &fbo_[i]);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_[i], 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
      ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void TearDown() override {
    if (fbo_[0]) glDeleteFramebuffers(2, fbo_);
    if (texture_[0]) glDeleteTextures(2, texture_);
    copy_.Shutdown();
    fill_.Destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    window_.Close();
    Debug::SetEcho(true);
  }

  /// Fills texture `i` by drawing, as the shadow map's depths are made: pixel (x, y) gets depth
  /// step (y * kSide + x) * 2654435761 + `seed` modulo 2^24 (an odd multiplier: each step once),
  /// through the fragment's float depth, so the map holds what the rasteriser stores for it.
  void Fill(int i, uint32_t seed) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glViewport(0, 0, kSide, kSide);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    fill_.Use();
    fill_.Set("uSeed", static_cast<float>(seed));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  /// Texture `i`'s stored depths, read back as fractions of the range in 32 bits.
  std::vector<uint32_t> Stored(int i) {
    std::vector<uint32_t> texels(static_cast<size_t>(kSide) * kSide);
    glBindTexture(GL_TEXTURE_2D, texture_[i]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, texels.data());
    return texels;
  }
  /// What a shader reads from texture `i`, texel by texel.
  std::vector<float> Seen(int i) { return copy_.ReadBack(texture_[i], kSide, kSide); }
  /// Copies texture `from` into `to`, each pixel p of `to` in [x0, x1) x [y0, y1) from p + offset.
  void Copy(int from, int to, int x0, int y0, int x1, int y1, glm::ivec2 offset) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[to]);
    copy_.Draw(texture_[from], x0, y0, x1 - x0, y1 - y0, offset, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static constexpr int kKept = 0, kShadow = 1;
  Window window_;
  DepthCopy copy_;
  GlProgram fill_;
  GLuint vao_ = 0, texture_[2] = {0, 0}, fbo_[2] = {0, 0};
};

TEST_F(DepthCopyWindowTest, EveryDepthComesThroughBothWays) {
  ASSERT_TRUE(copy_.Ready());
  constexpr uint32_t kOther = 12345;  // another depth at every texel
  // llvmpipe reads the last two steps before the far end both as 1: no shader can tell which a
  // copy holds, and a depth test against either leaves a depth that reads 1.
  constexpr float kFar = 1.f;
  Fill(kKept, 0);
  const std::vector<float> kept = Seen(kKept);
  const std::vector<uint32_t> keptStored = Stored(kKept);
  {
    std::vector<float> sorted = kept;
    std::sort(sorted.begin(), sorted.end());
    const auto distinct = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
    ASSERT_GE(distinct, int64_t{1} << 22) << "the depths a shader reads spread over the whole range";
  }

  // Slid as the kept map is when the sun's box moves: only the part both maps share is copied.
  const glm::ivec2 slides[] = {{0, 0}, {3, -5}, {-700, 1200}, {kSide - 1, 0}};
  for (const glm::ivec2 s : slides) {
    SCOPED_TRACE(testing::Message() << "slid by " << s.x << ", " << s.y);
    Fill(kShadow, kOther);
    const std::vector<float> before = Seen(kShadow);
    const int x0 = std::max(0, -s.x), x1 = kSide - std::max(0, s.x);
    const int y0 = std::max(0, -s.y), y1 = kSide - std::max(0, s.y);
    Copy(kKept, kShadow, x0, y0, x1, y1, s);
    const std::vector<float> shadow = Seen(kShadow);
    const std::vector<uint32_t> shadowStored = Stored(kShadow);
    int wrong = 0, storedOther = 0, touched = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t at = static_cast<size_t>(y) * kSide + x;
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
          const size_t from = static_cast<size_t>(y + s.y) * kSide + (x + s.x);
          if (shadow[at] != kept[from]) ++wrong;
          if (shadowStored[at] != keptStored[from] && kept[from] != kFar) ++storedOther;
        } else if (shadow[at] != before[at]) {
          ++touched;
        }
      }
    EXPECT_EQ(wrong, 0) << "texels a shader reads differently from the copy";
    EXPECT_EQ(storedOther, 0) << "texels stored differently in the copy";
    EXPECT_EQ(touched, 0) << "texels outside the copied part changed";
  }

  // And back: the shadow map (compare mode on) copied whole into a kept map holding other
  // depths, and that copied again, as the next frame does: nothing creeps.
  Fill(kShadow, 0);
  Fill(kKept, kOther);
  Copy(kShadow, kKept, 0, 0, kSide, kSide, {0, 0});
  EXPECT_TRUE(Seen(kKept) == kept) << "a shader reads the copy back differently";
  for (int frame = 0; frame < 3; ++frame) {
    Copy(kKept, kShadow, 0, 0, kSide, kSide, {0, 0});
    Copy(kShadow, kKept, 0, 0, kSide, kSide, {0, 0});
  }
  EXPECT_TRUE(Seen(kKept) == kept) << "copies of copies crept";
  const std::vector<uint32_t> again = Stored(kKept);
  int storedOther = 0;
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i] != keptStored[i] && kept[i] != kFar) ++storedOther;
  EXPECT_EQ(storedOther, 0) << "copies of copies are stored differently";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace sf::desktop
