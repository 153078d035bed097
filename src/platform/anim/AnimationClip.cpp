/*
 * Builds a clip's tracks and time-ordered events, derives its length from them, and writes its
 * pose at a given time into a transform tree.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace sf {

TransformTrack& AnimationClip::Track(const std::string& path) {
  for (TransformTrack& t : tracks_)
    if (t.path == path) return t;
  // Growing the vector can move the tracks, so a reference returned earlier may no longer be valid
  // after this.
  tracks_.emplace_back(path);
  return tracks_.back();
}

void AnimationClip::AddEvent(float time, std::string functionName, std::any argument) {
  AnimationEvent e{std::max(0.f, time), std::move(functionName), std::move(argument)};
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
}

float AnimationClip::length() const {
  float len = length_;
  for (const TransformTrack& t : tracks_) len = std::max(len, t.endTime());
  // Time order makes the last event the latest.
  if (!events_.empty()) len = std::max(len, events_.back().time);
  return len;
}

void AnimationClip::SampleInto(Transform& root, float time) const {
  for (const TransformTrack& t : tracks_) {
    Transform* target = t.path.empty() ? &root : root.Find(t.path);
    // A path that finds no transform is skipped.
    if (target) t.ApplyTo(*target, time);
  }
}

}  // namespace sf
