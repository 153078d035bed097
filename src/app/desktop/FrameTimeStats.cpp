/*
 * Collects frame times in a vector that grows to its capacity and then serves as a ring; the
 * figures are computed from it on demand.
 */
#include "app/desktop/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sf::desktop {

void FrameTimeStats::Add(double seconds) {
  if (capacity_ == 0 || times_.size() < capacity_) {
    times_.push_back(seconds);
    return;
  }
  times_[next_] = seconds;
  next_ = (next_ + 1) % capacity_;
}

void FrameTimeStats::Clear() {
  times_.clear();
  next_ = 0;
}

double FrameTimeStats::Percentile(double fraction) const {
  if (times_.empty()) return 0.0;
  // Sorts a copy, since the ring's order decides which time is overwritten next.
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  const double f = std::clamp(fraction, 0.0, 1.0);
  // Nearest rank: the smallest value with at least f of the samples at or below it.
  size_t rank = static_cast<size_t>(std::ceil(f * static_cast<double>(sorted.size())));
  // A fraction of 0 gives rank 0, which has no element; 0.5 of 240 samples gives rank 120, index
  // 119.
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

double FrameTimeStats::FramesPerSecond() const {
  const double total = std::accumulate(times_.begin(), times_.end(), 0.0);
  return total > 0.0 ? static_cast<double>(times_.size()) / total : 0.0;
}

}  // namespace sf::desktop
