/*
 * Runs a source's voices on the main thread and mirrors them into the global mixer. Play and
 * PlayOneShot create a voice under a new mixer id, compute the gains and publish it at once;
 * Update then advances each position by the frame's time, drops voices that have reached their end
 * and publishes the rest again. The positions here are the main thread's own reckoning: the mixer
 * keeps separate ones and takes over a position from here only when it first meets a voice or its
 * seek number changes. A voice id of 0 means there is no voice, and Publish and Drop both accept
 * that.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sf {
namespace {

constexpr double kRate = AudioClip::kSampleRate;

std::string Where(const AudioSource& s) { return s.gameObject() ? s.gameObject()->path() : std::string("an object"); }

}  // namespace

void AudioSource::RegisterMethods(Methods<AudioSource>& m) {
  m.Add("Play", &AudioSource::Play);
  m.Add("Stop", &AudioSource::Stop);
  m.Add("Pause", &AudioSource::Pause);
  m.Add("UnPause", &AudioSource::UnPause);
}

// The mixer's table holds its own reference to each clip, so voices left there would go on
// sounding after the source is gone.
AudioSource::~AudioSource() {
  Drop(run_.main);
  for (Voice& v : run_.shots) Drop(v);
}

// Negative pitches become 0, which holds the sound still, and NaN or infinity becomes 1. Publish
// and Update both use this value, so the mixer and the position reckoned here run at the same
// rate.
float AudioSource::Pitch() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 1.f; }

// Leaves the other fields alone; Play relies on this to carry the seek count on. A dropped
// one-shot remains in run_.shots with id 0 until its caller erases it.
void AudioSource::Drop(Voice& v) {
  if (v.id != 0) AudioMixer::Global().RemoveVoice(v.id);
  v.id = 0;
  v.clip.reset();
}

void AudioSource::Publish(const Voice& v, bool loops, bool paused) const {
  if (v.id == 0) return;
  AudioVoice out;
  out.id = v.id;
  out.sourceId = instanceId();
  out.clip = v.clip;
  out.gainLeft = run_.gainLeft * v.volumeScale;
  out.gainRight = run_.gainRight * v.volumeScale;
  out.pitch = Pitch();
  out.loop = loops;
  out.paused = paused;
  out.followsListenerPause = !ignoreListenerPause;
  // Changes from frame to frame without making the mixer jump; startPosition is what it reads, and
  // only for a new voice or a new seek.
  out.position = v.position;
  out.startPosition = v.seekPosition;
  out.seek = v.seek;
  AudioMixer::Global().SetVoice(out);
}

// Works out one left/right pair for the whole source; Publish multiplies it by each voice's own
// scale. NaN or infinite volume counts as 0, as does a non-finite spatialBlend, which makes the
// sound 2D.
void AudioSource::ComputeGains() {
  float gain = mute ? 0.f : std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
  float pan = 0.f;  // -1 left .. 1 right
  const float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.f, 0.f, 1.f);
  if (blend > 0.f && transform()) {
    if (const AudioListener* listener = AudioListener::Current()) {
      const Transform* ears = listener->transform();
      const Vec3 offset = transform()->position() - ears->position();
      const float d = glm::length(offset);
      // The floor keeps lo above zero for the division below, and hi is never less than lo.
      const float lo = std::max(1e-3f, minDistance);
      const float hi = std::max(lo, maxDistance);
      float att = 1.f;
      if (rolloff == AudioRolloff::Logarithmic) {
        // With minDistance 1, a sound 4 metres away gets 1/4. Clamping d gives full volume inside
        // lo and a constant level beyond hi.
        att = lo / std::clamp(d, lo, hi);
      } else if (d >= hi) {
        att = 0.f;
      } else if (d > lo) {
        // With lo 1 and hi 11, distance 6 gives 1 - 5/10 = 0.5. If lo equals hi, the two tests
        // above leave no distance that reaches this division.
        att = 1.f - (d - lo) / (hi - lo);
      }
      // The share of the offset that points to the listener's right: 1 is fully right, 0 straight
      // ahead or behind. A source at the ears has no direction, so it stays centred and the
      // division by zero is avoided.
      if (d > 1e-4f) pan = std::clamp(glm::dot(ears->InverseTransformDirection(offset), math::kRight) / d, -1.f, 1.f);
      // Blends between no attenuation and the full amount: att 0.25 at blend 0.5 gives a factor of
      // 0.625.
      gain *= 1.f + (att - 1.f) * blend;
      pan *= blend;
    } else {
      static bool warned = false;
      if (!warned) {
        warned = true;
        Debug::LogWarning("No AudioListener is enabled in this scene; 3D sounds (first: " + Where(*this) +
                          ") play without distance attenuation. Put one on the camera.");
      }
    }
  }
  // Panning only lowers the far side and never raises the near one: pan 0.5 gives left 0.5 and
  // right 1 times the gain.
  run_.gainLeft = gain * std::min(1.f, 1.f - pan);
  run_.gainRight = gain * std::min(1.f, 1.f + pan);
}

void AudioSource::Play() {
  if (!clip) {
    Debug::LogWarning("AudioSource.Play on " + Where(*this) + " has no clip to play; set `clip` first.");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource.Play on " + Where(*this) + ": the source is disabled or its object inactive; nothing plays.");
    return;
  }
  const uint32_t seek = run_.main.seek + 1;
  Drop(run_.main);
  run_.main = Voice{AudioMixer::Global().NewVoiceId(), clip, 0.0, 1.f, seek};
  run_.mainPaused = false;
  run_.wasPlaying = true;
  // Computed now so that the first block mixed uses current gains rather than those of the last
  // Update.
  ComputeGains();
  Publish(run_.main, loop, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("AudioSource.PlayOneShot on " + Where(*this) + " was given no clip; nothing plays.");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource.PlayOneShot on " + Where(*this) + ": the source is disabled or its object inactive; nothing plays.");
    return;
  }
  const float scale = std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.f, 0.f, 1.f);
  run_.shots.push_back(Voice{AudioMixer::Global().NewVoiceId(), std::move(oneShot), 0.0, scale, 1});
  run_.wasPlaying = true;
  ComputeGains();
  Publish(run_.shots.back(), false, false);
}

// Leaves wasPlaying set, so with removeObjectWhenDone a stopped source still removes its object at
// its next Update.
void AudioSource::Stop() {
  Drop(run_.main);
  run_.mainPaused = false;
  for (Voice& v : run_.shots) Drop(v);
  run_.shots.clear();
}

// One-shots are not affected. Publishing here holds the sound without waiting for the next Update,
// and since seek stays the same, UnPause resumes from the mixer's own position.
void AudioSource::Pause() {
  if (run_.main.id == 0 || run_.mainPaused) return;
  run_.mainPaused = true;
  Publish(run_.main, loop, true);
}

void AudioSource::UnPause() {
  if (run_.main.id == 0 || !run_.mainPaused) return;
  run_.mainPaused = false;
  Publish(run_.main, loop, false);
}

float AudioSource::time() const { return run_.main.id ? static_cast<float>(run_.main.position / kRate) : 0.f; }

void AudioSource::setTime(float seconds) {
  if (run_.main.id == 0 || !run_.main.clip) return;
  const double n = run_.main.clip->sampleCount();
  // 0.5 seconds becomes sample 22050, and NaN or infinity goes to the start. The end itself is
  // allowed; the next Update that moves an unpaused clip then wraps or drops it.
  run_.main.position = std::clamp(std::isfinite(seconds) ? seconds * kRate : 0.0, 0.0, n);
  run_.main.seekPosition = run_.main.position;
  // Without a new seek number the mixer would ignore the jump and play on from its own position.
  ++run_.main.seek;
  Publish(run_.main, loop, run_.mainPaused);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // The new clip does not start by itself; it needs a call to Play.
  if (run_.main.id != 0 && run_.main.clip != clip) Drop(run_.main);  // the clip was swapped

  const bool held = AudioListener::pause() && !ignoreListenerPause;
  // A 1/60 second frame at pitch 2 advances 1470 samples.
  const double advance = held ? 0.0 : static_cast<double>(Time::unscaledDeltaTime()) * kRate * Pitch();
  if (run_.main.id != 0 && !run_.mainPaused) {
    const double n = run_.main.clip->sampleCount();
    run_.main.position += advance;
    if (run_.main.position >= n) {
      // An empty clip is dropped even when looping, since fmod by zero would make the position
      // NaN.
      if (loop && n > 0) run_.main.position = std::fmod(run_.main.position, n);
      else Drop(run_.main);
    }
  }
  for (Voice& v : run_.shots) {
    v.position += advance;
    if (v.position >= v.clip->sampleCount()) Drop(v);
  }
  // Erased after the loop, because erasing inside it would invalidate the iteration.
  std::erase_if(run_.shots, [](const Voice& v) { return v.id == 0; });
  if (run_.main.id == 0) run_.mainPaused = false;

  ComputeGains();
  Publish(run_.main, loop, run_.mainPaused);
  for (const Voice& v : run_.shots) Publish(v, false, false);

  // wasPlaying keeps a source that has not played yet from removing its object, and clearing it
  // makes the request happen once.
  if (removeObjectWhenDone && run_.wasPlaying && run_.main.id == 0 && run_.shots.empty()) {
    run_.wasPlaying = false;
    Destroy(gameObject());
  }
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) {
  World* w = World::Current();
  if (!w || !clip) {
    Debug::LogWarning(std::string("AudioSource.PlayClipAtPoint: ") + (w ? "no clip was given" : "there is no world") +
                      "; nothing plays.");
    return nullptr;
  }
  GameObject* obj = w->Create("One shot audio");
  obj->transform()->setPosition(position);
  auto* src = obj->AddComponent<AudioSource>();
  // Play is called below, so a later OnEnable must not start the clip again.
  src->playOnAwake = false;
  src->spatialBlend = 1.f;
  src->clip = std::move(clip);
  src->volume = volume;
  src->removeObjectWhenDone = true;
  src->Play();
  return src;
}

}  // namespace sf
