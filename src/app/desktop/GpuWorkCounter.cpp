/*
 * Brackets render passes with GL queries and adds their results to running totals. BeginFrame
 * moves to the next slot of a small ring, collects what that slot held from its last use and
 * reopens it for Begin and End to fill. The averages divide by collected frames, so frames still
 * in flight are left out.
 */
#include "app/desktop/GpuWorkCounter.h"

#include <epoxy/gl.h>

namespace sf::desktop {

GpuWorkCounter::~GpuWorkCounter() { Shutdown(); }

void GpuWorkCounter::SetEnabled(bool on) {
  enabled_ = on;
  if (!on || created_) return;
  for (auto& frame : queries_) glGenQueries(kPassCount, frame.data());
  statistics_ = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
  if (statistics_)
    for (auto& frame : fragmentQueries_) glGenQueries(kPassCount, frame.data());
  created_ = true;
}

void GpuWorkCounter::Shutdown() {
  if (created_) {
    End();
    for (auto& frame : queries_) glDeleteQueries(kPassCount, frame.data());
    if (statistics_)
      for (auto& frame : fragmentQueries_) glDeleteQueries(kPassCount, frame.data());
  }
  statistics_ = false;
  created_ = enabled_ = false;
  open_ = -1;
  pending_ = {};
  used_ = {};
}

void GpuWorkCounter::Collect(int slot) {
  if (!pending_[slot]) return;
  for (int p = 0; p < kPassCount; ++p) {
    // A pass that was not drawn has no result to read; asking a query that never began is a GL
    // error.
    if (!used_[slot][p]) continue;
    GLuint64 samples = 0;
    glGetQueryObjectui64v(queries_[slot][p], GL_QUERY_RESULT, &samples);  // a frame or more old: done
    totals_[p] += samples;
    if (statistics_) {
      glGetQueryObjectui64v(fragmentQueries_[slot][p], GL_QUERY_RESULT, &samples);
      fragmentTotals_[p] += samples;
    }
  }
  pending_[slot] = false;
  used_[slot] = {};
  ++framesCounted_;
}

void GpuWorkCounter::BeginFrame() {
  if (!enabled_) return;
  // With four slots, the first frame fills slot 1, and frame 5 reads it back.
  slot_ = (slot_ + 1) % kFramesInFlight;
  Collect(slot_);
  pending_[slot_] = true;
}

void GpuWorkCounter::Begin(Pass pass) {
  if (!enabled_ || !pending_[slot_]) return;
  // GL allows one active query per target, so a pass still open is closed first.
  End();
  glBeginQuery(GL_SAMPLES_PASSED, queries_[slot_][pass]);
  if (statistics_) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragmentQueries_[slot_][pass]);
  used_[slot_][pass] = true;
  open_ = pass;
}

void GpuWorkCounter::End() {
  // Tests open_ rather than enabled_, so a pass open when counting is switched off still gets
  // ended.
  if (open_ < 0) return;
  glEndQuery(GL_SAMPLES_PASSED);
  if (statistics_) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  open_ = -1;
}

double GpuWorkCounter::FragmentsPerFrame(Pass pass) const {
  return framesCounted_ > 0 ? static_cast<double>(fragmentTotals_[pass]) / framesCounted_ : 0.0;
}

double GpuWorkCounter::PerFrame(Pass pass) const {
  return framesCounted_ > 0 ? static_cast<double>(totals_[pass]) / framesCounted_ : 0.0;
}

}  // namespace sf::desktop
