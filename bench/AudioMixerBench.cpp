// Cost of the audio callback's work: one block of the mix with many voices sounding. The device
// asks for a block of 512 frames about every 11.6 ms, so this must stay far below that.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

void BM_MixBlock(benchmark::State& state) {
  sf::AudioMixer mixer;
  const int voices = static_cast<int>(state.range(0));
  auto tone = sf::AudioClip::Tone("tone", 440.f, 2.f, 0.1f);
  for (int i = 0; i < voices; ++i) {
    sf::AudioVoice v;
    v.id = mixer.NewVoiceId();
    v.clip = tone;
    v.loop = true;
    v.pitch = 0.5f + 0.01f * i;  // every voice reads between samples
    v.gainLeft = 0.3f;
    v.gainRight = 0.2f;
    mixer.SetVoice(v);
  }
  std::vector<float> out(512 * 2);
  mixer.Mix(out.data(), 512);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * voices * 512);
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// A block right after the game changed every voice (the table is copied under the lock).
void BM_MixBlockAfterChanges(benchmark::State& state) {
  sf::AudioMixer mixer;
  auto tone = sf::AudioClip::Tone("tone", 440.f, 2.f, 0.1f);
  std::vector<sf::AudioVoice> voices(64);
  for (auto& v : voices) {
    v.id = mixer.NewVoiceId();
    v.clip = tone;
    v.loop = true;
    mixer.SetVoice(v);
  }
  std::vector<float> out(512 * 2);
  float g = 0.f;
  for (auto _ : state) {
    g = g > 0.9f ? 0.f : g + 0.01f;
    for (auto& v : voices) {
      v.gainLeft = g;
      mixer.SetVoice(v);
    }
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBlockAfterChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
