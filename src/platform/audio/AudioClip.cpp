/*
 * Makes sound clips as float samples at kSampleRate, either synthesized or decoded from WAV data.
 * The generators size their buffer with SampleCount, limit the level with Amp, fill in the samples
 * and smooth the ends so that they do not click. They return a clip even when it has no samples,
 * whereas the WAV loaders log a failure and return null. Both loaders finish in DecodeWav.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/audio/WavDecoder.h"
#include "platform/core/Debug.h"

namespace sf {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kEdgeFade = 0.005f;  // seconds faded in and out so a clip never starts or ends in a click

// The clips' own noise source (xorshift32); keeps the game's random sequence untouched.
struct Noise32 {
  uint32_t s;
  // Xorshift can never leave state 0, so a zero seed is swapped for a fixed nonzero one.
  explicit Noise32(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  float Next() {  // -1..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Dividing the 32-bit state by 2^31 gives 0..2, and subtracting 1 centres it: a state of 2^31
    // becomes 0.
    return static_cast<float>(s) / 2147483648.f - 1.f;
  }
};

size_t SampleCount(float seconds) {
  // Written as a negated test so that NaN also yields no samples. Infinity passes and is cut to
  // 600 seconds below.
  if (!(seconds > 0.f)) return 0;
  return static_cast<size_t>(std::llround(std::min(seconds, 600.f) * AudioClip::kSampleRate));
}

// One cycle of the waveform at phase 0..1.
float Wave(AudioClip::Waveform w, double phase) {
  // Subtracting the floor wraps any phase into one cycle, so callers can let theirs grow: 2.25
  // becomes 0.25.
  const double p = phase - std::floor(phase);
  switch (w) {
    case AudioClip::Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case AudioClip::Waveform::Square: return p < 0.5 ? 1.f : -1.f;
    case AudioClip::Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
    // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back the same way.
    case AudioClip::Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.f;
}

void FadeEdges(std::vector<float>& s, float seconds) {
  // Limited to half the clip so that the two ramps never overlap. The outermost samples are
  // multiplied by 0; with n = 4 the gains run 0, 0.25, 0.5, 0.75 inwards from each end.
  const size_t n = std::min(s.size() / 2, SampleCount(seconds));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void ScalePeak(std::vector<float>& s, float amplitude) {
  float peak = 0.f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // A silent or empty buffer has no peak to divide by and stays as it is.
  if (peak > 0.f)
    for (float& v : s) v *= amplitude / peak;
}

// Finiteness is tested first because clamp would let NaN through. Infinity therefore becomes
// silence, not full level.
float Amp(float a) { return std::clamp(std::isfinite(a) ? a : 0.f, 0.f, 1.f); }

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Tone(const std::string& name, float hz, float seconds, float amplitude,
                                                 Waveform wave) {
  // With equal ends the sweep's frequency stays constant.
  return Sweep(name, hz, hz, seconds, amplitude, wave);
}

std::shared_ptr<const AudioClip> AudioClip::Sweep(const std::string& name, float fromHz, float toHz, float seconds,
                                                  float amplitude, Waveform wave) {
  const size_t n = SampleCount(seconds);
  std::vector<float> s(n);
  const float a = Amp(amplitude);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    // Dividing by n - 1 makes the last sample land exactly on toHz; a single sample would divide
    // by zero, so it uses fromHz.
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double hz = fromHz + (toHz - fromHz) * t;
    s[i] = a * Wave(wave, phase);
    // The phase is summed sample by sample so that the wave stays continuous while the frequency
    // changes. Computing it from the current frequency times the elapsed time would bend the pitch
    // away from the intended sweep.
    phase += hz / kSampleRate;
  }
  FadeEdges(s, kEdgeFade);
  return std::make_shared<AudioClip>(name, std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Noise(const std::string& name, float seconds, float amplitude,
                                                  float decaySeconds, uint32_t seed) {
  const size_t n = SampleCount(seconds);
  std::vector<float> s(n);
  Noise32 rng(seed);
  const float a = Amp(amplitude);
  for (size_t i = 0; i < n; ++i) {
    // decaySeconds is the time for the level to fall to 1/e, about 37 percent; zero or less keeps
    // the level constant.
    const float env = decaySeconds > 0.f ? std::exp(-static_cast<float>(i) / (decaySeconds * kSampleRate)) : 1.f;
    s[i] = a * env * rng.Next();
  }
  FadeEdges(s, kEdgeFade);
  return std::make_shared<AudioClip>(name, std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Explosion(const std::string& name, float seconds, float amplitude,
                                                      uint32_t seed) {
  const size_t n = SampleCount(seconds);
  std::vector<float> s(n);
  Noise32 rng(seed);
  float low = 0.f, lower = 0.f;
  double thumpPhase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The rumble darkens as it dies: the low-pass opens wide at the blast and closes after.
    const float cutoff = 0.02f + 0.4f * std::exp(-t * 6.f);
    // Each filter state moves part of the way towards its input, which smooths the noise; the
    // second pass, at a fixed 0.5, softens it further.
    low += cutoff * (rng.Next() - low);
    lower += 0.5f * (low - lower);
    const float rumble = lower * std::exp(-t * 2.5f);
    // The thump glides from 90 Hz at the start down towards 40 Hz.
    const double thumpHz = 40.0 + 50.0 * std::exp(-t * 12.f);
    thumpPhase += thumpHz / kSampleRate;
    const float thump = static_cast<float>(std::sin(kTwoPi * thumpPhase)) * std::exp(-t * 7.f);
    s[i] = rumble * 3.f + thump * 0.8f;
  }
  // The weighted mix has no fixed peak, so it is measured and scaled to the requested amplitude
  // instead of being multiplied by it.
  ScalePeak(s, Amp(amplitude));
  FadeEdges(s, kEdgeFade);
  return std::make_shared<AudioClip>(name, std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Notes(const std::string& name, const std::vector<Note>& notes,
                                                  float amplitude, Waveform wave) {
  std::vector<float> s;
  const float a = Amp(amplitude);
  for (const Note& note : notes) {
    const size_t n = SampleCount(note.seconds);
    // Short notes get shorter ramps: at most a quarter of the note for the attack and a third for
    // the release, so the two cannot meet. Since each note shapes its own ends, no edge fade
    // follows.
    const size_t attack = std::min(n / 4, SampleCount(0.01f));
    const size_t release = std::min(n / 3, SampleCount(0.04f));
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
      float env = 1.f;
      if (i < attack) env = static_cast<float>(i) / static_cast<float>(attack);
      if (i + release >= n && release > 0) env = std::min(env, static_cast<float>(n - i) / static_cast<float>(release));
      // A frequency of zero or less is a rest: it writes silence for its full length, keeping
      // later notes in time.
      s.push_back(note.hz > 0.f ? a * env * Wave(wave, phase) : 0.f);
      phase += note.hz / kSampleRate;
    }
    // Checked after each note, so the total may pass 600 seconds by part of the last note before
    // the rest are dropped.
    if (s.size() > SampleCount(600.f)) break;
  }
  return std::make_shared<AudioClip>(name, std::move(s));
}

namespace {
std::shared_ptr<const AudioClip> DecodeWav(const std::string& name, const std::string& where,
                                           const std::vector<uint8_t>& bytes) {
  std::vector<float> samples;
  std::string error;
  if (!WavDecoder::Decode(bytes.data(), bytes.size(), AudioClip::kSampleRate, samples, error)) {
    Debug::LogError("Sound " + where + " could not be read: " + error + ". It stays silent.");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, std::move(samples));
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  return DecodeWav(name, "'" + name + "'", bytes);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Sound file " + path + " could not be opened; check that it exists and can be read. It stays silent.");
    return nullptr;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg reports failure as -1, so the sign is tested before the cast to unsigned. The limit is
  // applied before the buffer is allocated.
  if (size < 0 || static_cast<uint64_t>(size) > WavDecoder::kMaxBytes) {
    Debug::LogError("Sound file " + path + " is too large (over " + std::to_string(WavDecoder::kMaxBytes / (1024 * 1024)) +
                    " MiB); it stays silent.");
    return nullptr;
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and goes to the decoder as zero bytes.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Debug::LogError("Sound file " + path + " could not be read to its end; it stays silent.");
    return nullptr;
  }
  std::string stem = path;
  // The folder goes first so that a dot in its name is not taken for the extension:
  // "sounds.v2/hit.wav" becomes "hit". A leading dot is kept, so ".wav" stays whole.
  if (size_t slash = stem.find_last_of("/\\"); slash != std::string::npos) stem = stem.substr(slash + 1);
  if (size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
  return DecodeWav(stem, "file " + path, bytes);
}

}  // namespace sf
