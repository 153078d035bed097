// Loading the gameplay scene, from the load request to its first playable frame (the frame
// after which the navmesh is ready and enemies can walk), and the navmesh on its own: the cold
// build from the city's static colliders against the load of a kept one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGameData.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavigationModule.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"

namespace {

using namespace sf;

constexpr float kDt = 1.f / 60.f;
constexpr int kMaxFrames = 10;

enum Cache { kCold = 0, kMemory = 1, kDisk = 2 };

void ChooseLevelOne() {
  Preferences* p = Preferences::Instance();
  p->SetGameMode(2);
  p->SetLevel(1);
  p->SetItemselected(1);
  PreferencesStore::Shared().SetInt("TutOnce", 1);
}

/// Loads the scene into `w` and steps it until its navmesh is ready; the frames it took.
int LoadToFirstPlayableFrame(World& w) {
  w.LoadSceneNow("Main_Scene 1");
  int frames = 0;
  NavigationModule* nav = NavigationModule::Of(&w);
  while (frames < kMaxFrames && !nav->mesh().IsBuilt()) {
    w.Step(kDt);
    ++frames;
  }
  return frames;
}

/// Arg 0: no navmesh cache (every load builds); 1: the mesh kept in memory (Next, Replay);
/// 2: kept only in the data folder's file (the game's next start).
void BM_GameplaySceneLoad(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  bench::GameData game(state);
  if (!game.ok()) return;
  ChooseLevelOne();
  const int mode = static_cast<int>(state.range(0));
  if (mode == kCold) NavMeshCache::Disable();
  else NavMeshCache::Enable(game.dir());
  World w;
  LoadToFirstPlayableFrame(w);  // fills the cache, and pays the first-use costs of the process
  int frames = 0;
  for (auto _ : state) {
    // As Next or Replay do: the loaded scene goes, the new one is built and started.
    if (mode == kDisk) NavMeshCache::ForgetMemory();
    frames = LoadToFirstPlayableFrame(w);
    if (!NavigationModule::Of(&w)->mesh().IsBuilt()) {
      state.SkipWithError("the gameplay scene has no navmesh after its first frames");
      break;
    }
  }
  state.counters["frames"] = frames;
  NavMeshCache::Disable();
}
BENCHMARK(BM_GameplaySceneLoad)->Arg(kCold)->Arg(kMemory)->Arg(kDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The navmesh of the gameplay scene's city alone. Arg 0: built from the static colliders;
/// 1: loaded from the bytes kept in memory; 2: read and checked from the cache file.
void BM_CityNavMesh(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  bench::GameData game(state);
  if (!game.ok()) return;
  ChooseLevelOne();
  const int mode = static_cast<int>(state.range(0));
  NavMeshCache::Enable(game.dir());
  World w;
  LoadToFirstPlayableFrame(w);  // builds once and keeps it
  NavigationModule* nav = NavigationModule::Of(&w);
  if (mode == kCold) NavMeshCache::Disable();
  for (auto _ : state) {
    if (mode == kDisk) NavMeshCache::ForgetMemory();
    benchmark::DoNotOptimize(nav->Build());
  }
  state.counters["polygons"] = nav->mesh().PolygonCount();
  NavMeshCache::Disable();
}
BENCHMARK(BM_CityNavMesh)->Arg(kCold)->Arg(kMemory)->Arg(kDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
