#pragma once
// Copies depth from a depth texture into the bound framebuffer's depth buffer by drawing: one
// triangle over the part, its fragment shader reading the source texel for the pixel (shifted by
// an offset) and writing it as the fragment's depth, with the depth test passing always and no
// colour written. On a software rasteriser this runs on the raster threads like any other draw,
// where glBlitFramebuffer's depth copy waits for the queued drawing and then copies on the
// calling thread.
//
// A depth must come through to the bit, every frame again (the kept shadow map is copied every
// frame). Writing back the float a shader reads does that where the driver reads a 24-bit texel
// as its exact fraction; llvmpipe reads it a little high (its 1 / (2^24 - 1) is rounded up to a
// float), so there the copy works out the texel's 24-bit step and writes that step's depth.
// Init() checks on the driver at hand which of the two keeps every depth, through a copy and a
// copy of the copy; where neither does, Ready() is false and the caller copies with blits.
//
// Part of the world renderer; every call needs the window's GL context current.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/GlProgram.h"

namespace sf::desktop {

class DepthCopy {
public:
  DepthCopy() = default;
  ~DepthCopy();
  DepthCopy(const DepthCopy&) = delete;
  DepthCopy& operator=(const DepthCopy&) = delete;

  /// Builds the shaders and checks the copy on a small map; logs and returns false when the
  /// driver cannot copy depths this way.
  bool Init();
  void Shutdown();
  bool Ready() const { return ready_; }
  /// Writes the depth of the bound framebuffer's pixels x, y (bottom-left corner), width x height
  /// from `depthTexture`'s texels at pixel + `offset` (level 0, read through texture unit
  /// `unit`, whatever the texture's own filter and compare mode). The source texels must lie
  /// inside the texture. Leaves the viewport on the part, the depth test on with GL_LESS, depth
  /// and colour writes on, face culling, polygon offset and the scissor test off.
  void Draw(unsigned depthTexture, int x, int y, int width, int height, glm::ivec2 offset, int unit);
  /// What a shader reads from `depthTexture` at each texel of its width x height level 0, row by
  /// row from the bottom (a read back: it waits for the drawing; for checks, not for frames).
  std::vector<float> ReadBack(unsigned depthTexture, int width, int height);

private:
  /// Finds how the copy must write what it reads; false when no way keeps the depths.
  bool ChooseStep();

  GlProgram program_, readProgram_;
  bool ready_ = false;
  int stepBits_ = 0;  ///< 0: the depth written as read; else the texel's bits, its step written
  unsigned vao_ = 0;
  unsigned sampler_ = 0;
};

}  // namespace sf::desktop
