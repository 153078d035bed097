/*
 * Plays music, interface sounds and effects through one shared desk. Calls that play or control
 * sound go to Instance, which finds or makes the desk and its three sources; the positioned
 * PlaySound needs no desk. Awake and OnDestroy keep the shared reference in step. The volumes sit
 * outside the desk: the music volume is pushed onto its source when it changes, the other two are
 * multiplied in as a sound starts.
 */
#include "platform/kits/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf {
namespace {

// The defaults are full volume, and ResetVolumes relies on them.
struct Volumes {
  float music = 1.f;
  float ui = 1.f;
  float sounds = 1.f;
};
Volumes g_volumes;

// A static inside a function is built on first use, so the reference is ready whatever the order
// in which other statics are built.
Ref<SoundManager>& Desk() {
  static Ref<SoundManager> desk;
  return desk;
}

// NaN compares false with both bounds and would slip through std::clamp, so it gives `keep`
// instead; 1.7 gives 1.
float Clamp01(float v, float keep) { return std::isnan(v) ? keep : std::clamp(v, 0.f, 1.f); }

AudioSource* MakeSource(GameObject* on, bool ignoreListenerPause) {
  auto* s = on->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->spatialBlend = 0.f;
  s->ignoreListenerPause = ignoreListenerPause;
  return s;
}

}  // namespace

// Reuses the stored desk only while it belongs to the current world and is not being destroyed.
// Otherwise it takes the first usable manager in the world, and makes one only when there is none.
SoundManager* SoundManager::Instance() {
  World* w = World::Current();
  if (!w) return nullptr;
  SoundManager* d = Desk().get();
  if (!d || d->gameObject()->world() != w || d->gameObject()->isPendingDestroy()) {
    d = nullptr;
    for (SoundManager* m : w->FindObjectsOfType<SoundManager>(true))
      if (!m->gameObject()->isPendingDestroy()) {
        d = m;
        break;
      }
    if (!d) {
      GameObject* o = w->Create("SoundManager");
      w->DontDestroyOnLoad(o);
      d = o->AddComponent<SoundManager>();
    }
    // Set here as well as in Awake, since a manager found by the search may not have run its Awake
    // yet.
    Desk() = d;
  }
  // Runs on both paths, because callers use the sources without testing them for null.
  d->EnsureSources();
  return d;
}

void SoundManager::Awake() {
  SoundManager* desk = Desk().get();
  // Only a desk in the same world that is not on its way out keeps its place; otherwise this one
  // takes over. Just this component is destroyed, not the object it sits on.
  if (desk && desk != this && desk->gameObject()->world() == gameObject()->world() &&
      !desk->gameObject()->isPendingDestroy()) {
    Debug::LogWarning("A second SoundManager on " + gameObject()->path() + " was removed; " +
                      desk->gameObject()->path() + " stays the sound desk.");
    Destroy(this);
    return;
  }
  Desk() = this;
  EnsureSources();
}

void SoundManager::OnDestroy() {
  // A rejected second manager ends here too and must not clear the reference to the desk that
  // stayed.
  if (Desk().get() == this) Desk() = nullptr;
}

// Makes only the sources that are missing, so it can be called again at any time.
void SoundManager::EnsureSources() {
  if (!music_) {
    music_ = MakeSource(gameObject(), false);
    music_->loop = true;
  }
  if (!ui_) ui_ = MakeSource(gameObject(), true);
  if (!effects_) effects_ = MakeSource(gameObject(), false);
  ApplyMusicVolume();
}

// The track's volume and the global one are kept apart, so either can change without losing the
// other: 0.5 x 0.4 gives 0.2.
void SoundManager::ApplyMusicVolume() {
  if (music_) music_->volume = trackVolume_ * g_volumes.music;
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) {
    Debug::LogWarning("SoundManager.PlayMusic was given no clip; the music stays as it is.");
    return;
  }
  SoundManager* d = Instance();
  if (!d) return;
  AudioSource* src = d->music_.get();
  d->trackVolume_ = Clamp01(volume, 1.f);
  d->ApplyMusicVolume();
  src->loop = loop;
  // The same clip object, playing or held, goes on from where it is; one that has stopped is
  // started again.
  if (src->clip == clip && (src->isPlaying() || src->isPaused())) {
    src->UnPause();
  } else {
    src->clip = std::move(clip);
    src->Play();
  }
  d->musicPaused_ = false;
}

void SoundManager::StopMusic() {
  if (SoundManager* d = Instance()) {
    d->music_->Stop();
    d->musicPaused_ = false;
  }
}

void SoundManager::PauseAllMusic() {
  if (SoundManager* d = Instance()) {
    d->music_->Pause();
    // Read back from the source, so a pause is recorded only if the source reports one.
    d->musicPaused_ = d->music_->isPaused();
  }
}

void SoundManager::ResumeAllMusic() {
  if (SoundManager* d = Instance()) {
    d->music_->UnPause();
    d->musicPaused_ = false;
  }
}

bool SoundManager::isMusicPlaying() {
  SoundManager* d = Instance();
  return d && d->music_->isPlaying();
}

bool SoundManager::isMusicPaused() {
  SoundManager* d = Instance();
  return d && d->musicPaused_ && d->music_->isPaused();
}

std::shared_ptr<const AudioClip> SoundManager::currentMusic() {
  SoundManager* d = Instance();
  // A clip still set on a stopped source does not count as current music.
  return d && (d->music_->isPlaying() || d->music_->isPaused()) ? d->music_->clip : nullptr;
}

// ---------------------------------------------------------------- interface sounds and effects

void SoundManager::PlaySoundUI(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip) {
    Debug::LogWarning("SoundManager.PlaySoundUI was given no clip; nothing plays.");
    return;
  }
  if (SoundManager* d = Instance()) d->ui_->PlayOneShot(std::move(clip), Clamp01(volume, 1.f) * g_volumes.ui);
}

// Registering a name again replaces its clip, and a null clip makes the name count as unknown. The
// names belong to the desk, so a new desk starts with none.
void SoundManager::RegisterSoundUI(const std::string& name, std::shared_ptr<const AudioClip> clip) {
  if (SoundManager* d = Instance()) d->uiSounds_[name] = std::move(clip);
}

bool SoundManager::PlaySoundUI(const std::string& name, float volume) {
  SoundManager* d = Instance();
  if (!d) return false;
  auto it = d->uiSounds_.find(name);
  if (it == d->uiSounds_.end() || !it->second) {
    Debug::LogWarning("SoundManager has no interface sound named '" + name + "'; register it with RegisterSoundUI.");
    return false;
  }
  PlaySoundUI(it->second, volume);
  return true;
}

void SoundManager::PlaySound(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip) {
    Debug::LogWarning("SoundManager.PlaySound was given no clip; nothing plays.");
    return;
  }
  if (SoundManager* d = Instance()) d->effects_->PlayOneShot(std::move(clip), Clamp01(volume, 1.f) * g_volumes.sounds);
}

AudioSource* SoundManager::PlaySound(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) {
  return AudioSource::PlayClipAtPoint(std::move(clip), position, Clamp01(volume, 1.f) * g_volumes.sounds);
}

// ---------------------------------------------------------------- volumes

float SoundManager::globalMusicVolume() { return g_volumes.music; }
// NaN leaves the volume as it was. Going through Desk() rather than Instance() means that setting
// a volume never makes a desk; one made later picks the value up in EnsureSources.
void SoundManager::setGlobalMusicVolume(float v) {
  g_volumes.music = Clamp01(v, g_volumes.music);
  if (SoundManager* d = Desk().get()) d->ApplyMusicVolume();
}
float SoundManager::globalUISoundsVolume() { return g_volumes.ui; }
// Touches no source, so the new value counts from the next sound on.
void SoundManager::setGlobalUISoundsVolume(float v) { g_volumes.ui = Clamp01(v, g_volumes.ui); }
float SoundManager::globalSoundsVolume() { return g_volumes.sounds; }
void SoundManager::setGlobalSoundsVolume(float v) { g_volumes.sounds = Clamp01(v, g_volumes.sounds); }
void SoundManager::ResetVolumes() {
  g_volumes = Volumes{};
  if (SoundManager* d = Desk().get()) d->ApplyMusicVolume();
}

}  // namespace sf
