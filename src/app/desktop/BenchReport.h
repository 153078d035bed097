#pragma once
// What `--bench-frames` prints at the end of its run: the frame times, and the work the renderer
// did per frame (meshes, triangles, pixels written per pass), which a busy machine does not
// disturb the way it disturbs the clock.
#include <cstdio>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/FrameTimeStats.h"

namespace sf::desktop {

class BenchReport {
public:
  /// Keeps the times of up to `frames` frames.
  explicit BenchReport(int frames);

  /// Counts one frame that took `seconds`, with the window's statistics of that frame.
  void Add(double seconds, const DesktopApp::FrameStats& stats);
  /// Prints the report to `out`: the frame-time line, then the work line (`work` holds the pixel
  /// counts collected during the run).
  void Print(std::FILE* out, const std::string& sceneName, const GpuWorkCounter& work) const;

private:
  FrameTimeStats times_;
  int frames_ = 0;
  double drawCalls_ = 0, instances_ = 0, triangles_ = 0, casters_ = 0, shadowTriangles_ = 0;
  double occluded_ = 0, occluders_ = 0, shadowOccluded_ = 0, shadowOutOfView_ = 0, shadowKept_ = 0;
  double mapMeshes_ = 0, mapTriangles_ = 0, mapKept_ = 0, mapRedrawn_ = 0;
};

}  // namespace sf::desktop
