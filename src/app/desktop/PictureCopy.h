#pragma once
// Copies the world's off-screen picture (drawn at the quality level's fraction of the window)
// into its part of the window, filtered bilinearly. One triangle over the part, sampling the
// picture clamped at its edges, gives the pixels glBlitFramebuffer's filtered copy gives, and on a
// software rasteriser costs less than the driver's general blit. Part of the world renderer;
// every call needs the window's GL context current.
#include "app/desktop/GlProgram.h"

namespace sf::desktop {

class PictureCopy {
public:
  PictureCopy() = default;
  ~PictureCopy();
  PictureCopy(const PictureCopy&) = delete;
  PictureCopy& operator=(const PictureCopy&) = delete;

  /// Builds the shader; logs and returns false when the driver cannot.
  bool Init();
  void Shutdown();
  /// Fills window pixels x, y (bottom-left corner), width x height of the bound framebuffer with
  /// `texture` stretched over them. The texture must clamp to its edges and filter linearly.
  /// Leaves depth testing, face culling, blending and the scissor test off, texture unit 0 active.
  void Draw(unsigned texture, int x, int y, int width, int height);

private:
  GlProgram program_;
  unsigned vao_ = 0;
};

}  // namespace sf::desktop
