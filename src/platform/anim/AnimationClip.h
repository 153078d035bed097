#pragma once
// A clip: transform tracks of the animated object and its children, and events at given times.
// Clips are built by the scene builders and shared (std::shared_ptr<const AnimationClip>) by every
// animator and clip player that plays them; playing never changes a clip.
//
//   auto clip = std::make_shared<sf::AnimationClip>("RobotToCar");
//   clip->Track("Body").AddPosition(0.f, {0, 0, 0});
//   clip->Track("Body").AddPosition(1.5f, {0, -1, 0});
//   clip->AddEvent(0.8f, "TrasformerToCarAnimatedEvent");
//   clip->AddEvent(1.5f, "CarToTrasformerAnimatedEvent");
#include <any>
#include <string>
#include <vector>

#include "platform/anim/TransformTrack.h"

namespace sf {

/// At `time` seconds into the clip, the named operation is called on every behaviour of the
/// animated object (a named message, so no receiver is required), with `argument` when given.
struct AnimationEvent {
  float time = 0.f;          ///< seconds from the clip's start, 0..length
  std::string functionName;  ///< the registered operation to call
  std::any argument;         ///< passed to an operation that takes one; empty for none
};

class AnimationClip {
public:
  explicit AnimationClip(std::string clipName = "Clip") : name(std::move(clipName)) {}

  std::string name;
  /// Whether the clip repeats. Clip players follow it; an animator state starts from it and may
  /// override it.
  bool loop = false;

  /// The track of the transform at `path` ("" for the animated object); made on first use.
  TransformTrack& Track(const std::string& path);
  const std::vector<TransformTrack>& tracks() const { return tracks_; }

  /// Adds an event. Events are kept in time order; events at the same time keep the order in
  /// which they were added. A negative time is taken as 0.
  void AddEvent(float time, std::string functionName, std::any argument = {});
  const std::vector<AnimationEvent>& events() const { return events_; }

  /// Seconds one pass takes: the set length, or the time of the last key or event if later.
  float length() const;
  /// Sets the length in seconds (a clip can last beyond its last key, e.g. to hold a pose).
  void setLength(float seconds) { length_ = seconds < 0.f ? 0.f : seconds; }

  /// Writes the pose at `time` seconds into the transforms below `root` (tests and tools; the
  /// players keep bound transforms instead of looking paths up each frame).
  void SampleInto(Transform& root, float time) const;

private:
  std::vector<TransformTrack> tracks_;
  std::vector<AnimationEvent> events_;
  float length_ = 0.f;
};

}  // namespace sf
