#pragma once
// The game's sound desk: one music track, interface sounds (clicks) and world effects, each with
// a global volume that lasts for the run (they live in the class, not in a scene). The first call
// makes the desk on a "SoundManager" object that survives scene loads; a scene may also place
// one, and the first to exist stays the desk.
//
//   SoundManager::PlayMusic(menuMusic);                 // loops; the same track again carries on
//   SoundManager::PlaySoundUI(buttonClick);             // overlapping one-shots
//   SoundManager::setGlobalMusicVolume(0.f);            // "OffMusic": music silent, clicks stay
//   SoundManager::PauseAllMusic(); ... ResumeAllMusic();
//
// Interface sounds keep playing while the listener is paused (the pause and end panels are
// paused worlds with live buttons); music and effects follow the listener's pause.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {



class SoundManager : public BehaviourOf<SoundManager> {
public:
  /// The desk of the current world, made when there is none (nullptr without a world).
  static SoundManager* Instance();

  // --- music ---
  /// Plays `clip` as the music track at `volume` x the global music volume, looping by default.
  /// The track already playing (or paused) carries on, unpaused, with the new volume.
  static void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume = 1.f, bool loop = true);
  static void StopMusic();
  /// Holds the music where it is, and lets it go on from there.
  static void PauseAllMusic();
  static void ResumeAllMusic();
  static bool isMusicPlaying();
  static bool isMusicPaused();
  static std::shared_ptr<const AudioClip> currentMusic();

  // --- interface sounds ---
  /// Plays a click (or any interface sound) once at `volume` x the global interface volume.
  static void PlaySoundUI(std::shared_ptr<const AudioClip> clip, float volume = 1.f);
  /// Names a sound for PlaySoundUI(name).
  static void RegisterSoundUI(const std::string& name, std::shared_ptr<const AudioClip> clip);
  /// Plays the sound registered under `name`; an unknown name is logged and returns false.
  static bool PlaySoundUI(const std::string& name, float volume = 1.f);

  // --- effects ---
  /// Plays an effect once, heard everywhere alike, at `volume` x the global effects volume.
  static void PlaySound(std::shared_ptr<const AudioClip> clip, float volume = 1.f);
  /// Plays an effect once at a point in the world (3D).
  static AudioSource* PlaySound(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume = 1.f);

  // --- global volumes, 0..1, for the whole run ---
  static float globalMusicVolume();
  static void setGlobalMusicVolume(float volume);
  static float globalUISoundsVolume();
  static void setGlobalUISoundsVolume(float volume);
  static float globalSoundsVolume();
  static void setGlobalSoundsVolume(float volume);
  /// All three back to 1 (a fresh run, tests).
  static void ResetVolumes();

  /// The desk's own sources (tests and the state dump).
  AudioSource* musicSource() const { return music_.get(); }
  AudioSource* uiSource() const { return ui_.get(); }
  AudioSource* effectsSource() const { return effects_.get(); }

  void Awake() override;
  void OnDestroy() override;

private:
  void EnsureSources();
  void ApplyMusicVolume();

  Ref<AudioSource> music_, ui_, effects_;
  float trackVolume_ = 1.f;
  bool musicPaused_ = false;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> uiSounds_;
};

}  // namespace sf
