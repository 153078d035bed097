#pragma once
// A sound: mono float samples at 44,100 per second, made in code or loaded from a WAV file.
// Clips never change once made and are shared (std::shared_ptr<const AudioClip>) by every source
// that plays them, on the main thread and the audio thread alike.
//
// The generators are deterministic: the same arguments make the same samples. Their noise has a
// generator of its own, so making a clip never moves the game's sf::Random sequence.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class AudioClip {
public:
  static constexpr int kSampleRate = 44100;  ///< samples per second of every clip

  enum class Waveform { Sine, Square, Saw, Triangle };

  /// One note of a Notes clip: `hz` 0 is a rest.
  struct Note {
    float hz = 440.f;
    float seconds = 0.25f;
  };

  AudioClip(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  int frequency() const { return kSampleRate; }
  int channels() const { return 1; }
  /// Seconds.
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  // --- made in code; amplitudes are peak values 0..1, times in seconds, pitches in Hz ---
  /// A steady tone (clicks, hums, beeps) with 5 ms fades at both ends against clicks.
  static std::shared_ptr<const AudioClip> Tone(const std::string& name, float hz, float seconds,
                                               float amplitude = 0.5f, Waveform wave = Waveform::Sine);
  /// White noise (shots, hits); with `decaySeconds` > 0 it dies away with that time constant.
  static std::shared_ptr<const AudioClip> Noise(const std::string& name, float seconds, float amplitude = 0.5f,
                                                float decaySeconds = 0.f, uint32_t seed = 1);
  /// A tone gliding from one pitch to another (coins, power-ups, falling whistles).
  static std::shared_ptr<const AudioClip> Sweep(const std::string& name, float fromHz, float toHz, float seconds,
                                                float amplitude = 0.5f, Waveform wave = Waveform::Sine);
  /// A boom: darkening noise over a low thump, dying away.
  static std::shared_ptr<const AudioClip> Explosion(const std::string& name, float seconds = 1.5f,
                                                    float amplitude = 0.8f, uint32_t seed = 1);
  /// Notes one after another (music loops, jingles), each with a short attack and release.
  static std::shared_ptr<const AudioClip> Notes(const std::string& name, const std::vector<Note>& notes,
                                                float amplitude = 0.3f, Waveform wave = Waveform::Triangle);

  // --- loaded ---
  /// Reads a WAV file (8/16/24/32-bit integer or 32/64-bit float PCM, any channel count, any
  /// rate); channels are averaged to mono and the rate is converted to 44,100. A missing or
  /// broken file is logged and gives nullptr.
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& path);
  /// The same from bytes already in memory; `name` is used in log lines and as the clip name.
  static std::shared_ptr<const AudioClip> FromWavBytes(const std::string& name, const std::vector<uint8_t>& bytes);

private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace sf
