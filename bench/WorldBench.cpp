// Cost of the frame loop itself: one frame with many idle behaviours.
#include <benchmark/benchmark.h>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace {

// The empty Update leaves the loop's own cost per behaviour as the thing measured.
class Idle : public sf::BehaviourOf<Idle> {
public:
  void Update() override {}
};

void BM_FrameOfIdleBehaviours(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.Create("idle")->AddComponent<Idle>();
  world.Step(1.f / 60.f);  // everything has started
  for (auto _ : state) world.Step(1.f / 60.f);
  // Counts behaviours, not frames: with 10000 of them, 50 iterations report 500000 items, so the
  // rate reads as behaviours per second.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindByTag(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::World world;
  // Every hundredth object gets the searched tag, so 100 of the 10000 match.
  for (int i = 0; i < 10000; ++i) world.Create("o")->setTag(i % 100 == 0 ? "RoboEnemy" : "Untagged");
  for (auto _ : state) benchmark::DoNotOptimize(world.CountWithTag("RoboEnemy"));
}
BENCHMARK(BM_FindByTag);

}  // namespace
