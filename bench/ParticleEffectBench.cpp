// Cost of moving particles on the CPU: one frame of effects holding 5,000 particles in all.
#include <benchmark/benchmark.h>

#include "platform/anim/ParticleEffect.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace {

void BM_ParticleFrame(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::World world;
  for (int i = 0; i < 10; ++i) {
    auto* fx = world.Create("smoke")->AddComponent<sf::ParticleEffect>();
    fx->emissionRate = 250.f;
    fx->startLifetime = 2.f;
    fx->gravityModifier = 0.2f;
    fx->maxParticles = 500;
  }
  for (int i = 0; i < 150; ++i) world.Step(1.f / 60.f);  // fill up to the steady state
  for (auto _ : state) world.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
