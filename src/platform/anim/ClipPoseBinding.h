#pragma once
// The transforms a clip's tracks drive, looked up once when a clip starts rather than by path in
// every frame. A track whose path names no transform below the animated object is logged once
// and left out; a bound transform that is later removed is skipped.
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"

namespace sf {

class Transform;

class ClipPoseBinding {
public:
  /// Binds the tracks of `clip` to transforms below `root` (none when clip is null).
  void Bind(const std::shared_ptr<const AnimationClip>& clip, Transform& root);
  /// Writes the pose at `time` seconds of the bound clip.
  void Apply(float time) const;
  const AnimationClip* clip() const { return clip_.get(); }

private:
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<std::pair<const TransformTrack*, Ref<Transform>>> targets_;
  std::unordered_set<std::string> warned_;  // "clip|path" already reported
};

}  // namespace sf
