// Navmesh cost on a city-sized level: 500 × 500 m of ground with 800 buildings.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/Debug.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace {

sf::NavMeshSource City() {
  sf::NavMeshSource src;
  // Centre, then half extents: the slab spans 500 × 500 m and its top lies at y = 0.
  src.AddBox({0, -0.5f, 0}, {250, 0.5f, 250});
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-240.0f, 240.0f);
  std::uniform_real_distribution<float> size(2.0f, 8.0f);
  for (int i = 0; i < 800; ++i) {
    const float h = size(rng) * 2.0f;
    // h is the full height, so h * 0.5 serves as both centre and half extent and the base rests on
    // y = 0: a draw of 3 gives h = 6, centre 3, top 6. Positions reach 240 and half widths 8,
    // which stays inside the ground's edge at 250.
    src.AddBox({pos(rng), h * 0.5f, pos(rng)}, {size(rng), h * 0.5f, size(rng)});
  }
  return src;
}

void BM_NavMeshBuildCity(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  const sf::NavMeshSource src = City();
  sf::NavMeshBuildSettings settings;
  settings.tileSize = int(state.range(0));
  for (auto _ : state) {
    // A new mesh each time makes every iteration start from nothing; destroying it is timed too,
    // but making the city is not.
    sf::NavMesh mesh;
    benchmark::DoNotOptimize(mesh.Build(src, settings));
  }
}
BENCHMARK(BM_NavMeshBuildCity)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NavCrowdUpdate50Agents(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::NavMesh mesh;
  mesh.Build(City());
  sf::NavCrowd crowd(mesh);
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> pos(-200.0f, 200.0f);
  std::vector<sf::NavAgentHandle> agents;
  for (int i = 0; i < 50; ++i) {
    agents.push_back(crowd.AddAgent({pos(rng), 0, pos(rng)}));
    crowd.SetDestination(agents.back(), {pos(rng), 0, pos(rng)});
  }
  for (auto _ : state) crowd.Update(1.0f / 60.0f);
}
BENCHMARK(BM_NavCrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
