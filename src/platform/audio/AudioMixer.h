#pragma once
// Mixes every playing voice into interleaved stereo float samples for the audio device.
//
// Threads: the main thread owns the voice table (AudioSource writes each of its voices there
// when it starts, and once a frame with its current gains). The device's thread pulls samples
// with Mix(), which copies the table under a short lock when it changed and mixes from the copy
// with its own sample-exact play positions. Headless nobody calls Mix(); the table still says
// what plays, where and how loud, which is what tests and the state dump read.
//
// A voice's gains already hold the source's volume, mute, distance attenuation and pan; the
// listener's volume and pause (AudioListener) are applied here, for every voice at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sf {

/// One sound being played: a source's main clip or one of its one-shots.
struct AudioVoice {
  uint64_t id = 0;                       ///< from AudioMixer::NewVoiceId
  uint64_t sourceId = 0;                 ///< instance id of the AudioSource that plays it
  std::shared_ptr<const AudioClip> clip;
  float gainLeft = 1.f;                  ///< linear 0..1, before the listener volume
  float gainRight = 1.f;
  float pitch = 1.f;                     ///< playback rate, 0..3
  bool loop = false;
  bool paused = false;                   ///< held by its source (AudioSource::Pause)
  bool followsListenerPause = true;      ///< held while the listener is paused
  double position = 0.0;                 ///< samples into the clip, as the main thread reckons it now
  /// Where the voice started or last jumped to, samples. The mixer begins there when it first
  /// meets the voice or sees `seek` change, so a sound started between two device blocks still
  /// plays from its start rather than from where the frame's clock has already got to.
  double startPosition = 0.0;
  uint32_t seek = 0;                     ///< changes whenever the voice starts or jumps
};

class AudioMixer {
public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;  ///< frames per second of Mix output
  static constexpr int kChannels = 2;                         ///< left, right, interleaved

  /// The game's mixer; the desktop front end's audio callback pulls from it.
  static AudioMixer& Global();

  // --- main thread ---
  uint64_t NewVoiceId() { return nextId_.fetch_add(1); }
  /// Adds the voice, or updates the one with its id.
  void SetVoice(const AudioVoice& voice);
  void RemoveVoice(uint64_t id);
  /// Copy of the table, in id order (tests, the state dump).
  std::vector<AudioVoice> Voices() const;
  int voiceCount() const;
  /// Forgets every voice and sets volume 1, unpaused (a fresh run, tests).
  void Reset();

  // --- any thread ---
  /// Listener volume 0..1 applied to the whole mix (values outside are clamped, NaN ignored).
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_.load(); }
  /// While paused, voices that follow the listener's pause are held silent.
  void setPaused(bool paused) { paused_.store(paused); }
  bool paused() const { return paused_.load(); }

  /// Writes `frames` stereo frames (2 x frames floats, left then right) of the current mix into
  /// `out`, each sample within -1..1. Safe to call from the audio thread while the main thread
  /// changes voices.
  void Mix(float* out, int frames);

private:
  struct Playing {
    AudioVoice voice;
    double pos = 0.0;
    float lastLeft = 0.f, lastRight = 0.f;
    bool ended = false;
  };
  void TakeTable();

  mutable std::mutex tableMutex_;
  std::vector<AudioVoice> table_;  // sorted by id
  uint64_t tableVersion_ = 1;
  std::atomic<uint64_t> nextId_{1};
  std::atomic<float> masterVolume_{1.f};
  std::atomic<bool> paused_{false};

  // Mixing side: touched only inside Mix (one caller at a time).
  std::mutex mixMutex_;
  std::vector<AudioVoice> snapshot_;
  std::vector<Playing> playing_, merged_;
  uint64_t snapshotVersion_ = 0;
  float lastMaster_ = 1.f;
};

}  // namespace sf
