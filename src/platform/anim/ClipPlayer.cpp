/*
 * Plays one clip at a time from a list looked up by name. Play starts the playhead, binds the
 * clip's tracks to transforms and writes the first pose; Update then advances the playhead, sends
 * due events and writes the pose for the new time. The playing clip is kept as an index into
 * clips_, which stays valid because entries are only appended or replaced in place.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace sf {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
  if (!clip) {
    Debug::LogWarning("ClipPlayer.AddClip was given no clip" + (name.empty() ? std::string() : " for '" + name + "'") +
                      "; nothing was added.");
    return;
  }
  const std::string key = name.empty() ? clip->name : name;
  if (int i = Find(key); i >= 0) {
    // The playhead and binding still hold the old clip, so playback ends before the entry changes;
    // otherwise the index would name one clip while another ran.
    if (run_.playing == i) Stop();
    clips_[static_cast<size_t>(i)].clip = std::move(clip);
    return;
  }
  clips_.push_back({key, std::move(clip)});
  if (defaultClip.empty()) defaultClip = key;
}

int ClipPlayer::Find(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimationClip> ClipPlayer::GetClip(const std::string& name) const {
  const int i = Find(name);
  return i >= 0 ? clips_[static_cast<size_t>(i)].clip : nullptr;
}

bool ClipPlayer::Play() {
  if (defaultClip.empty()) return false;
  return Play(defaultClip);
}

bool ClipPlayer::Play(const std::string& name) {
  const int i = Find(name);
  if (i < 0) {
    Debug::LogWarning("ClipPlayer on " + (gameObject() ? gameObject()->path() : std::string("?")) + " has no clip '" +
                      name + "'; add it with AddClip. Nothing plays.");
    return false;
  }
  ++run_.generation;
  run_.playing = i;
  const Entry& e = clips_[static_cast<size_t>(i)];
  run_.playhead.Start(e.clip, e.clip->loop);
  if (transform()) {
    run_.binding.Bind(e.clip, *transform());
    // Shows the first pose at once instead of leaving the old one up until the next Update.
    run_.binding.Apply(0.f);
  }
  return true;
}

void ClipPlayer::Stop() {
  // Play and Stop both raise the generation, so a step in progress can tell that an event handler
  // changed the playback, even if the same clip was restarted.
  ++run_.generation;
  run_.playing = -1;
  run_.playhead.Clear();
}

void ClipPlayer::Stop(const std::string& name) {
  if (IsPlaying(name)) Stop();
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
  return run_.playing >= 0 && clips_[static_cast<size_t>(run_.playing)].name == name;
}

const std::string& ClipPlayer::playingClip() const {
  static const std::string none;
  return run_.playing >= 0 ? clips_[static_cast<size_t>(run_.playing)].name : none;
}

float ClipPlayer::time() const { return run_.playing >= 0 ? run_.playhead.clipTime() : 0.f; }

void ClipPlayer::OnEnable() {
  if (playAutomatically && !isPlaying()) Play();
}

void ClipPlayer::OnDisable() { Stop(); }

void ClipPlayer::Update() {
  if (run_.playing < 0) return;
  const double dt = static_cast<double>(Time::deltaTime()) * std::max(0.f, speed);
  if (dt > 0.0) {
    const uint64_t generation = run_.generation;
    const AnimationClip& clip = *run_.playhead.clip();
    const bool carriedOn = run_.playhead.Advance(dt, [&](const AnimationEvent& e) {
      run_.events.Send(gameObject(), clip, e);
      return run_.generation == generation && isActiveAndEnabled();
    });
    if (!carriedOn) return;  // the event replaced the playback and has posed it
  }
  // Also reached when dt is 0, so a held clip keeps writing its pose.
  run_.binding.Apply(run_.playhead.clipTime());
  // Stop comes after the pose because it clears the playhead. A 1 s clip at 0.98 s that steps 0.05
  // s is posed at the clamped 1.0 s, then stops.
  if (run_.playhead.finished()) Stop();
}

}  // namespace sf
