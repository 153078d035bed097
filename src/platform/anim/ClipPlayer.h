#pragma once
// Plays named clips on its object, one at a time, without a state graph: Play("Punch"),
// Stop("run"), IsPlaying("run"). Whether a clip repeats is the clip's own `loop` setting; a clip
// that plays once stops by itself at its end, keeping its last pose.
//
// When it runs: in its own Update, on scaled time (Time::deltaTime() x speed), so it holds at
// time scale 0. Events follow the same rules as the animator's (see ClipPlayhead.h): in time
// order, once per pass and once per loop, all of them when a long frame skips several. An event
// that stops the player, plays another clip or deactivates the object ends the step there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/ClipPlayhead.h"
#include "platform/anim/ClipPoseBinding.h"
#include "platform/core/Behaviour.h"

namespace sf {

class ClipPlayer : public BehaviourOf<ClipPlayer> {
public:
  /// Name of the clip that Play() and playAutomatically start.
  std::string defaultClip;
  /// Starts the default clip whenever the player is enabled (and its object active).
  bool playAutomatically = true;
  /// Playback rate, 1 = as authored; 0 holds (negatives count as 0).
  float speed = 1.f;

  /// Adds a clip under `name` (the clip's own name when empty); a name already used is replaced.
  /// The first clip added becomes the default when none is set.
  void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
  std::shared_ptr<const AnimationClip> GetClip(const std::string& name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }

  /// Plays the default clip from its start. False when there is none.
  bool Play();
  /// Plays the named clip from its start (also when it is already playing), stopping whichever
  /// clip played before. An unknown name is logged and returns false; nothing changes then.
  bool Play(const std::string& name);
  /// Stops whatever plays; the pose stays where it was.
  void Stop();
  /// Stops the named clip if it is the one playing.
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const { return run_.playing >= 0; }
  /// Name of the playing clip, "" when none.
  const std::string& playingClip() const;
  /// Seconds into the playing clip (wrapped for a loop), 0 when none plays.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
  };
  struct RunState {
    RunState() = default;
    RunState(const RunState&) {}  // a copy starts fresh
    RunState& operator=(const RunState&) = delete;
    int playing = -1;  // index into clips_
    uint64_t generation = 0;
    ClipPlayhead playhead;
    ClipPoseBinding binding;
    AnimationEventSender events;
  };
  int Find(const std::string& name) const;

  std::vector<Entry> clips_;
  RunState run_;
};

}  // namespace sf
