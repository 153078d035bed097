#pragma once
// Counts the pixels each pass of the world renderer writes (occlusion queries) and, where the
// driver can tell, the fragments it rasterises on the way (pipeline statistics, before the depth
// test throws the hidden ones away). The queries are read a few frames late so counting never
// stalls the frame. A software rasteriser's frame time follows
// these counts closely, and unlike a clock they do not move when the machine is busy: they are
// what `--bench-frames` reports beside the frame times. Desktop front end only; every call needs
// the window's GL context current.
#include <array>
#include <cstdint>

namespace sf::desktop {

class GpuWorkCounter {
public:
  /// The renderer's passes, in the order a frame draws them.
  enum Pass : int { kShadowMap, kSolid, kBackdrop, kBlended, kMinimap, kPassCount };

  GpuWorkCounter() = default;
  ~GpuWorkCounter();
  GpuWorkCounter(const GpuWorkCounter&) = delete;
  GpuWorkCounter& operator=(const GpuWorkCounter&) = delete;

  /// Starts or stops counting. Counting creates its queries on first use; off, every call is free.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  /// Frees the queries (the GL context is going away).
  void Shutdown();

  /// Opens the next frame's counts, first collecting the oldest frame still in flight.
  void BeginFrame();
  /// Counts what the following draws write until End(), under `pass`. Passes do not nest.
  void Begin(Pass pass);
  void End();

  /// Frames whose counts have been collected so far.
  int FramesCounted() const { return framesCounted_; }
  /// Pixels (samples that passed the depth test) written by `pass`, per collected frame on average.
  double PerFrame(Pass pass) const;
  /// True when the driver counts rasterised fragments too.
  bool CountsFragments() const { return statistics_; }
  /// Fragments rasterised by `pass` (hidden ones included), per collected frame; 0 when not counted.
  double FragmentsPerFrame(Pass pass) const;

private:
  static constexpr int kFramesInFlight = 4;
  void Collect(int slot);

  bool enabled_ = false;
  bool created_ = false;
  bool statistics_ = false;  ///< the driver has pipeline statistics queries
  std::array<std::array<unsigned, kPassCount>, kFramesInFlight> queries_{}, fragmentQueries_{};
  std::array<std::array<bool, kPassCount>, kFramesInFlight> used_{};
  std::array<bool, kFramesInFlight> pending_{};
  int slot_ = 0;
  int open_ = -1;  ///< the pass being counted, or -1
  int framesCounted_ = 0;
  std::array<uint64_t, kPassCount> totals_{}, fragmentTotals_{};
};

}  // namespace sf::desktop
