/*
 * Pairs each track of a clip with the transform its path names, so that Apply only has to walk the
 * pairs and write. Bind replaces the previous pairs, while the set of reported paths outlives it.
 */
#include "platform/anim/ClipPoseBinding.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sf {

void ClipPoseBinding::Bind(const std::shared_ptr<const AnimationClip>& clip, Transform& root) {
  // targets_ keeps bare pointers to the clip's tracks, so the clip is held here for as long as
  // they are used.
  clip_ = clip;
  targets_.clear();
  if (!clip_) return;
  for (const TransformTrack& track : clip_->tracks()) {
    Transform* target = track.path.empty() ? &root : root.Find(track.path);
    if (!target) {
      if (warned_.insert(clip_->name + "|" + track.path).second) {
        Debug::LogWarning("Clip '" + clip_->name + "' animates '" + track.path + "', which " +
                          root.gameObject()->path() + " does not have; that track is skipped. "
                          "Check the child names the clip was made for.");
      }
      continue;
    }
    targets_.emplace_back(&track, Ref<Transform>(target));
  }
}

void ClipPoseBinding::Apply(float time) const {
  for (const auto& [track, target] : targets_)
    if (Transform* t = target.get()) track->ApplyTo(*t, time);
}

}  // namespace sf
