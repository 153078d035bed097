/*
 * Feeds the game's mixed sound to an SDL device, opened on the calling thread or on a worker. The
 * device number and the mute flag are shared under mutex_, and Close, which the destructor also
 * runs, ends the worker before it releases anything.
 */
#include "app/desktop/AudioOutput.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

// Runs on SDL's audio thread; the mixer is built for exactly this caller.
void Pull(void*, Uint8* stream, int len) {
  // SDL counts in bytes, the mixer in frames of one float per channel: with two channels, 8192
  // bytes are 1024 frames.
  const int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  AudioMixer::Global().Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open() {
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No sound: the audio system did not start (") + SDL_GetError() + "). The game plays on silently.");
    return false;
  }
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;  // ~23 ms: short enough for button clicks, long enough not to starve
  want.callback = Pull;
  SDL_AudioSpec got{};
  // The last 0 allows no changes to the wanted format, so SDL converts if the hardware differs and
  // Pull can count on floats.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device) {
    Debug::LogWarning(std::string("No sound: no audio device could be opened (") + SDL_GetError() + "). The game plays on silently.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  {
    // Storing the device and applying muted_ under one lock means a concurrent SetMuted either
    // finds the device or leaves its flag to be read here.
    std::lock_guard lock(mutex_);
    device_ = device;
    SDL_PauseAudioDevice(device_, muted_ ? 1 : 0);
  }
  Debug::Log("Sound on: " + std::to_string(got.freq) + " Hz, " + std::to_string(got.channels) + " channels");
  return true;
}

void AudioOutput::OpenInBackground() {
  // A finished worker stays joinable until Close joins it, so a failed background open is not
  // tried again before then.
  if (opener_.joinable() || isOpen()) return;
  opener_ = std::thread([this] { Open(); });
}

bool AudioOutput::isOpen() const {
  std::lock_guard lock(mutex_);
  return device_ != 0;
}

void AudioOutput::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
  if (device_) SDL_PauseAudioDevice(device_, muted ? 1 : 0);
}

void AudioOutput::Close() {
  // Joined before the lock is taken, because Open needs the same mutex and would otherwise never
  // finish.
  if (opener_.joinable()) opener_.join();
  {
    std::lock_guard lock(mutex_);
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

}  // namespace sf::desktop
