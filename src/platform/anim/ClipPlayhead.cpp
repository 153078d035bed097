#include "platform/anim/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace sf {
namespace {

// Frame times add up in float; an event exactly at the end of a clip must not wait a frame
// because the sum came out a hair short.
constexpr double kEventSlack = 1e-6;

size_t FirstEventAtOrAfter(const AnimationClip& clip, double t) {
  const auto& ev = clip.events();
  return static_cast<size_t>(
      std::lower_bound(ev.begin(), ev.end(), t, [](const AnimationEvent& e, double x) { return e.time + kEventSlack < x; }) -
      ev.begin());
}

}  // namespace

void ClipPlayhead::Start(std::shared_ptr<const AnimationClip> clip, bool loop, double startSeconds) {
  clip_ = std::move(clip);
  loop_ = loop;
  elapsed_ = std::max(0.0, startSeconds);
  pass_ = 0;
  nextEvent_ = 0;
  if (!clip_) return;
  const double len = clip_->length();
  double local = elapsed_;
  if (loop_ && len > 0.0) {
    pass_ = static_cast<int64_t>(std::floor(elapsed_ / len));
    local = elapsed_ - static_cast<double>(pass_) * len;
  }
  nextEvent_ = FirstEventAtOrAfter(*clip_, local);
}

void ClipPlayhead::Clear() {
  clip_.reset();
  elapsed_ = 0.0;
  pass_ = 0;
  nextEvent_ = 0;
}

float ClipPlayhead::clipTime() const {
  if (!clip_) return 0.f;
  const double len = clip_->length();
  const double t = loop_ ? elapsed_ - static_cast<double>(pass_) * len : elapsed_;
  return static_cast<float>(std::clamp(t, 0.0, len));
}

bool ClipPlayhead::finished() const {
  if (!clip_ || loop_) return false;
  return elapsed_ + kEventSlack >= clip_->length() && nextEvent_ >= clip_->events().size();
}

bool ClipPlayhead::Advance(double seconds, const EventSink& sink) {
  if (!clip_ || !(seconds > 0.0)) return true;
  // Keep the clip alive through the step even if an event drops it from this playhead.
  const std::shared_ptr<const AnimationClip> clip = clip_;
  const auto& events = clip->events();
  const double len = clip->length();
  const double target = elapsed_ + seconds;
  const bool looping = loop_ && len > 0.0;  // a clip of no length cannot repeat

  int passes = 0;
  for (;;) {
    const double passStart = looping ? static_cast<double>(pass_) * len : 0.0;
    const double local = target - passStart;
    const double limit = looping ? std::min(local, len) : local;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= limit + kEventSlack) {
      const AnimationEvent& e = events[nextEvent_];
      ++nextEvent_;
      elapsed_ = std::max(elapsed_, passStart + e.time);
      if (!sink(e)) return false;
    }
    if (!looping || local < len) break;
    ++pass_;
    nextEvent_ = 0;
    if (++passes >= kMaxPassesPerStep) {
      Debug::LogWarning("Clip '" + clip->name + "' looped more than " + std::to_string(kMaxPassesPerStep) +
                        " times in one step; the events of the passes beyond that were skipped. "
                        "Make the clip longer or slow its state down.");
      pass_ = static_cast<int64_t>(std::floor(target / len));
      nextEvent_ = FirstEventAtOrAfter(*clip, target - static_cast<double>(pass_) * len);
      // Events at exactly the new pass position have not been passed yet.
      break;
    }
  }
  elapsed_ = target;
  return true;
}

}  // namespace sf
