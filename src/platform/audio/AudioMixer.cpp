/*
 * Keeps a table of voices that callers add, update and remove by id, and turns it into stereo
 * samples on demand. Each Mix call first takes over the table if its version has moved, matching
 * the entries with the voices already being mixed, then adds up the audible voices and applies the
 * master volume. Play positions carry over between calls, so a table update moves one only when
 * its seek has changed. Where both mutexes are needed, mixMutex_ is taken before tableMutex_; the
 * opposite order in one place could deadlock Mix against Reset.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sf {

AudioMixer& AudioMixer::Global() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::SetVoice(const AudioVoice& voice) {
  std::lock_guard lock(tableMutex_);
  // Inserting at the lower bound keeps the table sorted by id, which the side-by-side walk in
  // TakeTable relies on.
  auto it = std::lower_bound(table_.begin(), table_.end(), voice.id, [](const AudioVoice& v, uint64_t id) { return v.id < id; });
  if (it != table_.end() && it->id == voice.id) *it = voice;
  else table_.insert(it, voice);
  ++tableVersion_;
}

void AudioMixer::RemoveVoice(uint64_t id) {
  std::lock_guard lock(tableMutex_);
  auto it = std::lower_bound(table_.begin(), table_.end(), id, [](const AudioVoice& v, uint64_t x) { return v.id < x; });
  if (it == table_.end() || it->id != id) return;
  table_.erase(it);
  ++tableVersion_;
}

std::vector<AudioVoice> AudioMixer::Voices() const {
  std::lock_guard lock(tableMutex_);
  return table_;
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(tableMutex_);
  return static_cast<int>(table_.size());
}

void AudioMixer::Reset() {
  std::lock_guard mixLock(mixMutex_);
  {
    std::lock_guard lock(tableMutex_);
    table_.clear();
    ++tableVersion_;
  }
  playing_.clear();
  snapshot_.clear();
  // The table's version starts at 1 and only grows, so 0 forces a fresh copy at the next Mix.
  snapshotVersion_ = 0;
  masterVolume_.store(1.f);
  lastMaster_ = 1.f;
  paused_.store(false);
}

void AudioMixer::setMasterVolume(float volume) {
  if (std::isnan(volume)) return;
  masterVolume_.store(std::clamp(volume, 0.f, 1.f));
}

void AudioMixer::TakeTable() {
  {
    std::lock_guard lock(tableMutex_);
    if (tableVersion_ == snapshotVersion_) return;
    snapshot_ = table_;  // reuses capacity; the copy keeps every clip alive while it is mixed
    snapshotVersion_ = tableVersion_;
  }
  // Both lists are in id order: walk them together, keeping the play position of voices that
  // carry on and starting new ones and jumps where they
  // began.
  merged_.clear();
  size_t j = 0;
  for (const AudioVoice& v : snapshot_) {
    while (j < playing_.size() && playing_[j].voice.id < v.id) ++j;
    Playing p;
    if (j < playing_.size() && playing_[j].voice.id == v.id) {
      p = std::move(playing_[j]);
      // A finished voice stays here, marked ended, for as long as the table lists it, so its
      // regular updates do not restart it. Only a new seek value clears the mark.
      if (p.voice.seek != v.seek) {
        p.pos = v.startPosition;
        p.ended = false;
      }
    } else {
      p.pos = v.startPosition;
      p.lastLeft = v.gainLeft;  // a new sound starts at its level; its clip fades in by itself
      p.lastRight = v.gainRight;
    }
    p.voice = v;
    merged_.push_back(std::move(p));
  }
  playing_.swap(merged_);
  merged_.clear();
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard mixLock(mixMutex_);
  TakeTable();
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.f);
  const bool listenerPaused = paused_.load();
  const float inv = 1.f / static_cast<float>(frames);

  for (Playing& p : playing_) {
    const AudioVoice& v = p.voice;
    // Written as !(pitch > 0) so that NaN is skipped as well as 0. A voice skipped here keeps its
    // position and last gains and later carries on from them.
    if (p.ended || v.paused || (listenerPaused && v.followsListenerPause) || !v.clip || !(v.pitch > 0.f)) continue;
    const std::vector<float>& s = v.clip->samples();
    const size_t n = s.size();
    if (n == 0) {
      p.ended = true;
      continue;
    }
    if (p.pos < 0.0 || !std::isfinite(p.pos)) p.pos = 0.0;
    // Gains glide over the block so volume and pan changes do not click.
    const float dl = (v.gainLeft - p.lastLeft) * inv;
    const float dr = (v.gainRight - p.lastRight) * inv;
    float gl = p.lastLeft, gr = p.lastRight;
    const double step = v.pitch;
    double pos = p.pos;
    for (int i = 0; i < frames; ++i) {
      if (pos >= static_cast<double>(n)) {
        if (!v.loop) {
          p.ended = true;
          break;
        }
        // One step can pass the end of a very short clip more than once, hence fmod: with n = 2,
        // position 1.5 plus step 3 gives 4.5, which wraps to 0.5.
        pos = std::fmod(pos, static_cast<double>(n));
      }
      const size_t k = static_cast<size_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(k));
      const float a = s[k];
      const float b = k + 1 < n ? s[k + 1] : (v.loop ? s[0] : 0.f);
      // Linear interpolation between neighbouring samples: position 1.5 gives the midpoint of s[1]
      // and s[2]. Past the last sample the neighbour is s[0] when looping, otherwise silence.
      const float sample = a + (b - a) * frac;
      gl += dl;
      gr += dr;
      out[2 * i] += sample * gl;
      out[2 * i + 1] += sample * gr;
      pos += step;
    }
    p.pos = pos;
    // Stores the target rather than the summed gl, so rounding in the glide does not build up from
    // block to block.
    p.lastLeft = v.gainLeft;
    p.lastRight = v.gainRight;
  }

  const float master = masterVolume_.load();
  const float dm = (master - lastMaster_) * inv;
  float m = lastMaster_;
  for (int i = 0; i < frames; ++i) {
    m += dm;
    // Clamping comes after the master volume, so voices adding up to 1.6 at master 0.5 give 0.8
    // and are not clipped.
    out[2 * i] = std::clamp(out[2 * i] * m, -1.f, 1.f);
    out[2 * i + 1] = std::clamp(out[2 * i + 1] * m, -1.f, 1.f);
  }
  lastMaster_ = master;
}

}  // namespace sf
