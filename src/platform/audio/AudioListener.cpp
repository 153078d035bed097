/*
 * Keeps the enabled listeners in the order they were enabled and searches that list from the
 * newest back to find the current one; volume and pause pass straight through to the global mixer.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf {
namespace {

// Enabled listeners, oldest first. Main thread only.
std::vector<AudioListener*>& Enabled() {
  static std::vector<AudioListener*> list;
  return list;
}

}  // namespace

float AudioListener::volume() { return AudioMixer::Global().masterVolume(); }
void AudioListener::setVolume(float v) { AudioMixer::Global().setMasterVolume(v); }
bool AudioListener::pause() { return AudioMixer::Global().paused(); }
void AudioListener::setPause(bool p) { AudioMixer::Global().setPaused(p); }

AudioListener* AudioListener::Current() {
  const World* w = World::Current();
  const auto& list = Enabled();
  // The list is shared by all worlds, so a newer listener in another world is passed over.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->gameObject() && (*it)->gameObject()->world() == w) return *it;
  return nullptr;
}

// The list holds raw pointers, so a listener has to leave it before it is gone.
AudioListener::~AudioListener() { OnDisable(); }

void AudioListener::OnEnable() {
  auto& list = Enabled();
  // Removing first keeps one entry per listener and moves a re-enabled one to the end.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
}

void AudioListener::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace sf
