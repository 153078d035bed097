/*
 * Stretches a texture over a rectangle of the bound framebuffer with one oversized triangle built
 * from gl_VertexID, so no vertex buffer exists; Init() must succeed before Draw().
 */
#include "app/desktop/PictureCopy.h"

#include <epoxy/gl.h>

namespace sf::desktop {
namespace {

// A triangle twice the part's size whose middle covers it, with the picture's 0..1 across it.
const char* const kPictureCopyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPictureCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColour;
void main() { fragColour = texture(uPicture, vUv); }
)";

}  // namespace

PictureCopy::~PictureCopy() { Shutdown(); }

bool PictureCopy::Init() {
  Shutdown();
  if (!program_.Build("picture copy", kPictureCopyVertex, kPictureCopyFragment)) return false;
  // Stays empty: a core-profile context refuses to draw without a bound vertex array, even when
  // the shader reads no attributes.
  glGenVertexArrays(1, &vao_);
  return true;
}

void PictureCopy::Shutdown() {
  program_.Destroy();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

void PictureCopy::Draw(unsigned texture, int x, int y, int width, int height) {
  glViewport(x, y, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  program_.Use();
  program_.Set("uPicture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  // Vertices 0, 1 and 2 land at clip (-1,-1), (3,-1) and (-1,3); clipping leaves exactly the
  // viewport, where vUv runs 0 to 1.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace sf::desktop
