#pragma once
// Draws a frame's streaks (tracers, glowing additively, soft across and fading toward the tail)
// and world bars (health bars over enemies, a dark back with a coloured fill) as camera-facing
// ribbons. Part of the world renderer; every call needs the window's GL context current.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace sf::desktop {

class RibbonPass {
public:
  struct Counts {
    int streaks = 0;  ///< streaks drawn
    int bars = 0;     ///< bars drawn
    int drawCalls = 0;
  };

  RibbonPass() = default;
  ~RibbonPass();
  RibbonPass(const RibbonPass&) = delete;
  RibbonPass& operator=(const RibbonPass&) = delete;

  /// Builds the shader and buffers; logs and returns false when the driver cannot.
  bool Init();
  void Shutdown();
  /// Draws into the bound framebuffer over the scene (depth tested, depth not written). `fog` is
  /// the fog range in metres; streaks farther than `drawDistance` are skipped.
  Counts Draw(const RenderFrame& frame, const glm::mat4& viewProj, glm::vec2 fog, float drawDistance);

private:
  struct Ribbon {
    float a[4];  // start xyz, width there
    float b[4];  // end xyz, width there
    float colour[4];
    float startAlpha;  // alpha at the start relative to the end
  };
  void Upload(const std::vector<Ribbon>& ribbons);

  bool ready_ = false;
  GlProgram program_;
  unsigned vao_ = 0, quad_ = 0, buffer_ = 0;
  size_t bufferBytes_ = 0;
  std::vector<Ribbon> ribbons_;
};

}  // namespace sf::desktop
