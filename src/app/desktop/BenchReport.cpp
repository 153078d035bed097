/*
 * Adds up the renderer's counts frame by frame and prints them as averages per frame. Add is
 * called for each frame of the run and Print once frames are in; the times go to FrameTimeStats,
 * which works out the rate, the median and the percentile, while the pixel counts come from the
 * GpuWorkCounter handed to Print.
 */
#include "app/desktop/BenchReport.h"

#include <algorithm>

namespace sf::desktop {

// At least 1, since a negative count turned into size_t would become an enormous size.
BenchReport::BenchReport(int frames) : times_(static_cast<size_t>(std::max(1, frames))) {}

void BenchReport::Add(double seconds, const DesktopApp::FrameStats& stats) {
  times_.Add(seconds);
  // Goes up with each call, whatever number the constructor was given, so it matches the totals
  // below that are divided by it.
  ++frames_;
  drawCalls_ += stats.DrawCalls();
  instances_ += stats.world.instances;
  triangles_ += stats.world.triangles;
  casters_ += stats.world.shadowCasters;
  shadowTriangles_ += stats.world.shadowTriangles;
  occluded_ += stats.world.occluded;
  occluders_ += stats.world.occluders;
  shadowOccluded_ += stats.world.shadowOccluded;
  mapMeshes_ += stats.world.mapMeshes;
  mapTriangles_ += stats.world.mapTriangles;
  mapKept_ += stats.world.mapKept;
  mapRedrawn_ += stats.world.mapRedrawn;
  shadowOutOfView_ += stats.world.shadowOutOfView;
  shadowKept_ += stats.world.shadowKept;
}

void BenchReport::Print(std::FILE* out, const std::string& sceneName, const GpuWorkCounter& work) const {
  // With no frames added there is nothing to average, and the divisions by n would be by zero.
  if (frames_ <= 0) return;
  const double n = frames_;
  std::fprintf(out,
               "%d frames of '%s': %.1f frames per second, median %.2f ms, 99th percentile %.2f ms, %.1f draw calls "
               "per frame\n",
               frames_, sceneName.c_str(), times_.FramesPerSecond(), times_.Median() * 1000.0,
               times_.Percentile(0.99) * 1000.0, drawCalls_ / n);
  // Leaves the line open for the parts that follow. Triangles are averaged and then put in
  // thousands: 3,000,000 over 100 frames print as 30.0 k.
  std::fprintf(out,
               "per frame: %.0f meshes drawn (%.1f k triangles), %.0f left out behind %.0f nearer boxes, %.0f shadow "
               "casters (%.1f k triangles) and %.0f kept from earlier frames, %.0f left out in the sun's shade, %.0f casting "
               "out of view",
               instances_ / n, triangles_ / n / 1000.0, occluded_ / n, occluders_ / n, casters_ / n,
               shadowTriangles_ / n / 1000.0, shadowKept_ / n, shadowOccluded_ / n, shadowOutOfView_ / n);
  std::fprintf(out, "; minimap: %.0f meshes drawn afresh (%.1f k triangles), %.0f kept, %.1f drawn into its kept picture",
               mapMeshes_ / n, mapTriangles_ / n / 1000.0, mapKept_ / n, mapRedrawn_ / n);
  // These averages use the counter's own number of frames, not n, and are left out when it has
  // counted none.
  if (work.FramesCounted() > 0) {
    using P = GpuWorkCounter;
    std::fprintf(out,
                 "; pixels written: %.0f k solid, %.0f k ground and sky, %.0f k blended, %.0f k minimap, %.0f k "
                 "shadow-map texels",
                 work.PerFrame(P::kSolid) / 1000.0, work.PerFrame(P::kBackdrop) / 1000.0,
                 work.PerFrame(P::kBlended) / 1000.0, work.PerFrame(P::kMinimap) / 1000.0,
                 work.PerFrame(P::kShadowMap) / 1000.0);
    if (work.CountsFragments())
      std::fprintf(out, "; fragments rasterised: %.0f k solid, %.0f k ground and sky, %.0f k shadow map",
                   work.FragmentsPerFrame(P::kSolid) / 1000.0, work.FragmentsPerFrame(P::kBackdrop) / 1000.0,
                   work.FragmentsPerFrame(P::kShadowMap) / 1000.0);
  }
  // Ends the work line whichever optional parts were printed.
  std::fprintf(out, "\n");
}

}  // namespace sf::desktop
