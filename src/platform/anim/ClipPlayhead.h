#pragma once
// Where one playing clip is, and which of its events are due. Shared by the animator and the
// clip player so that both keep the same event rules:
//   - events fire in time order, each once per pass over the clip (a looping clip makes one pass
//     per loop, so its events fire once per loop);
//   - a long step that skips over several events (or several loops) fires every one of them, in
//     order, before the step ends;
//   - the first pass includes its start time: an event at 0 fires on the first step after Start;
//   - a step of 0 seconds moves nothing and fires nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/anim/AnimationClip.h"

namespace sf {

class ClipPlayhead {
public:
  /// Receives each due event. Return false when the event changed the playback (another clip
  /// or state was started, the player was switched off): the step then ends at once and the
  /// playhead is left alone, since the event may already have restarted it.
  using EventSink = std::function<bool(const AnimationEvent&)>;

  /// Starts `clip` at `startSeconds` of clip time (events before that point do not fire).
  void Start(std::shared_ptr<const AnimationClip> clip, bool loop, double startSeconds = 0.0);
  /// Forgets the clip (nothing plays).
  void Clear();

  bool hasClip() const { return clip_ != nullptr; }
  const AnimationClip* clip() const { return clip_.get(); }
  const std::shared_ptr<const AnimationClip>& sharedClip() const { return clip_; }
  bool loop() const { return loop_; }

  /// Seconds of clip time since the start; keeps growing past the end and across loops.
  double elapsed() const { return elapsed_; }
  /// Position inside the clip, seconds: wrapped for a loop, held at the end otherwise.
  float clipTime() const;
  /// True once a clip that does not loop has reached its end (and fired its last events).
  bool finished() const;

  /// Moves forward by `seconds` of clip time, handing due events to `sink`. Returns false when
  /// the sink stopped the step.
  bool Advance(double seconds, const EventSink& sink);

  /// Most passes one step may make over a looping clip; a clip far shorter than a frame skips
  /// the passes beyond this (logged) rather than stalling the frame.
  static constexpr int kMaxPassesPerStep = 1000;

private:
  std::shared_ptr<const AnimationClip> clip_;
  bool loop_ = false;
  double elapsed_ = 0.0;
  int64_t pass_ = 0;       // index of the current pass (loops completed)
  size_t nextEvent_ = 0;   // first event of the current pass that has not fired
};

}  // namespace sf
