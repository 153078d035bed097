#pragma once
// Plays clips from its object: one main clip (Play, Stop, Pause, loop, time) and any number of
// overlapping one-shots (PlayOneShot). Sound runs on wall time, so it goes on at time scale 0;
// AudioListener::setPause holds it instead.
//
// Each frame, in its Update, the source moves its voices on by the frame's unscaled time and
// hands the mixer their gains: volume x (mute ? 0 : 1) x distance attenuation (for 3D sources)
// and the left/right pan from the listener. Headless, what plays and how loud is read here
// (isPlaying, time, gainLeft/Right) or in AudioMixer::Global().Voices().
//
// Enabling the source (or activating its object) plays the clip when playOnAwake is set;
// disabling it stops everything it plays.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace sf {

enum class AudioRolloff {
  Logarithmic,  ///< minDistance / distance, held from maxDistance on
  Linear,       ///< full at minDistance, falling in a straight line to silence at maxDistance
};

class AudioSource : public BehaviourOf<AudioSource> {
public:
  std::shared_ptr<const AudioClip> clip;  ///< the main clip; changing it stops the one playing
  float volume = 1.f;                     ///< 0..1
  float pitch = 1.f;                      ///< playback rate 0..3 (2 = an octave up and twice as fast)
  bool loop = false;                      ///< repeat the main clip
  bool playOnAwake = true;                ///< play the main clip whenever enabled
  bool mute = false;                      ///< silent, but time goes on
  float spatialBlend = 0.f;               ///< 0 = 2D (same everywhere), 1 = 3D (distance and pan)
  float minDistance = 1.f;                ///< metres within which a 3D sound is at full volume
  float maxDistance = 500.f;              ///< metres: see AudioRolloff
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  bool ignoreListenerPause = false;       ///< keep playing while the listener is paused (menus)
  /// Remove the object once nothing plays any more (the one-shots of PlayClipAtPoint).
  bool removeObjectWhenDone = false;

  /// Plays the main clip from its start, cutting the one playing. Nothing without a clip or on a
  /// disabled source (logged).
  void Play();
  /// Plays `oneShot` once on top of whatever plays, at volume x volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);
  /// Stops the main clip and every one-shot.
  void Stop();
  /// Holds the main clip where it is (isPlaying turns false) until UnPause.
  void Pause();
  void UnPause();

  /// The main clip is playing (also while the listener's pause holds it).
  bool isPlaying() const { return run_.main.id != 0 && !run_.mainPaused; }
  /// Paused by Pause().
  bool isPaused() const { return run_.main.id != 0 && run_.mainPaused; }
  /// One-shots sounding now.
  int oneShotCount() const { return static_cast<int>(run_.shots.size()); }
  /// Seconds into the main clip.
  float time() const;
  /// Jumps within the main clip (clamped to its length).
  void setTime(float seconds);
  /// Gains the mixer applies to this source now (before the listener volume), 0..1.
  float gainLeft() const { return run_.gainLeft; }
  float gainRight() const { return run_.gainRight; }

  /// Plays `clip` once at `position` from a new object ("One shot audio") that removes itself
  /// when the sound has ended; 3D. Returns its source (nullptr without a world or clip).
  static AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume = 1.f);

  AudioSource() = default;
  AudioSource(const AudioSource&) = default;
  ~AudioSource() override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void RegisterMethods(Methods<AudioSource>& m);

private:
  struct Voice {
    uint64_t id = 0;  // 0: none
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // samples
    float volumeScale = 1.f;
    uint32_t seek = 0;
    double seekPosition = 0.0;  // where it started or last jumped to, samples
  };
  struct RunState {
    RunState() = default;
    RunState(const RunState&) {}  // a copy starts silent
    RunState& operator=(const RunState&) = delete;
    Voice main;
    bool mainPaused = false;
    std::vector<Voice> shots;
    float gainLeft = 0.f, gainRight = 0.f;
    bool wasPlaying = false;
  };
  void ComputeGains();
  void Publish(const Voice& v, bool loops, bool paused) const;
  void Drop(Voice& v);
  float Pitch() const;

  RunState run_;
};

}  // namespace sf
