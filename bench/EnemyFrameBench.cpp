// Frame cost of the gameplay scene's enemies, headless: every enemy patrols, searches its 60-unit
// sphere for the player every frame, and those near the player fire. The enemies stand at a
// constant density whatever their number, so a flat cost per enemy shows that the searches go
// through the physics broadphase and the counts through the tag index, not a scan of the scene.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGameData.h"
#include "content/EnemyPrefabs.h"
#include "content/GameScenes.h"
#include "content/LevelData.h"
#include "enemies/DamageManager.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/PlayerManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"

namespace {

using namespace sf;

constexpr float kDt = 1.f / 60.f;
constexpr float kSpacing = 20.f;  // units between neighbouring enemies (denser than the levels)

void AddGroundAndHero(World& w, float halfSize) {
  GameObject* ground = w.Create("Ground");
  ground->transform()->setPosition({0.f, -0.5f, 0.f});
  ground->AddComponent<BoxCollider>()->size = {2.f * halfSize, 1.f, 2.f * halfSize};
  w.Create("Score")->AddComponent<GameManager>();
  World::BuildScope scope(w);
  GameObject* h = w.Create("Robot");
  h->setTag("Player");
  h->setLayer(LayerMask::NameToLayer("Player"));
  h->AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
  h->AddComponent<PlayerManager>();
  h->AddComponent<DamageManager>();
}

/// Frames until the navmesh is built, the shots fly and the wrecks come and go.
void WarmUp(World& w, benchmark::State& state, int enemies) {
  for (int i = 0; i < 240; ++i) {
    MyGameManager::PlayerHealth = 1 << 30;  // the hero stands through the whole run
    w.Step(kDt);
  }
  state.counters["enemies"] = enemies;
}

void Measure(World& w, benchmark::State& state, int enemies) {
  for (auto _ : state) {
    MyGameManager::PlayerHealth = 1 << 30;
    w.Step(kDt);
    benchmark::DoNotOptimize(w.CountWithTag("RoboEnemy") + w.CountWithTag("FlyEnemy"));
  }
  // Seconds of frame per enemy (shown with an SI prefix: "12u" is 12 microseconds).
  state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * enemies,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// `n` enemies on a square grid around the hero: 70 % foot robots, 15 % vehicles, 15 % flyers.
void BM_EnemyFrame(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  const int n = static_cast<int>(state.range(0));
  World w;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float half = 0.5f * kSpacing * static_cast<float>(side);
  AddGroundAndHero(w, half + 30.f);
  content::EnemyPrefabs prefabs(w);
  for (int i = 0; i < n; ++i) {
    const Vec3 at{-half + kSpacing * static_cast<float>(i % side) + 4.f, 0.f,
                  -half + kSpacing * static_cast<float>(i / side) + 4.f};
    const std::vector<Vec3> patrol = {at + Vec3(3.f, 0.f, 0.f), at + Vec3(0.f, 0.f, 3.f), at - Vec3(3.f, 0.f, 3.f)};
    const int kind = i % 20;
    if (kind < 14) prefabs.FootRobot(at, patrol, i % 2 == 1);
    else if (kind < 17) prefabs.Vehicle(at, patrol, i % 2 == 1);
    else prefabs.Flyer(at + Vec3(0.f, 15.f, 0.f), patrol, i % 2 == 1);
  }
  WarmUp(w, state, n);
  Measure(w, state, n);
  MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
  Time::Reset();
}
BENCHMARK(BM_EnemyFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// One frame of the real gameplay scene on its challenge level with the most enemies, every one
/// of them active, the robot standing at the level's spawn point.
void BM_GameplaySceneLargestLevel(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  bench::GameData game(state);
  if (!game.ok()) return;
  const content::LevelData data = content::LevelData::Load();
  int largest = 1;
  size_t most = 0;
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const size_t n = data.levels[i].roboEnemies.size() + data.levels[i].flyEnemies.size();
    if (n > most) most = n, largest = static_cast<int>(i) + 1;
  }
  Preferences* p = Preferences::Instance();
  p->SetGameMode(2);
  p->SetLevel(largest);
  p->SetLevelUnlock(largest);
  p->SetItemselected(1);
  PreferencesStore::Shared().SetInt("TutOnce", 1);
  {
    World w;
    if (!w.LoadSceneNow("Main_Scene 1")) {
      state.SkipWithError("the gameplay scene is not registered");
      return;
    }
    w.Step(kDt);
    w.Click("GameCanvas/InstructionPanel/btn_Done");
    const int enemies = w.CountWithTag("RoboEnemy") + w.CountWithTag("FlyEnemy");
    auto keepPlaying = [] {
      MyGameManager::PlayerHealth = 1 << 30;  // neither shot down
      if (MyGameManager* gm = MyGameManager::Instance.get()) gm->myTime = 1e6f;  // nor timed out
    };
    for (int i = 0; i < 240; ++i) {
      keepPlaying();
      w.Step(kDt);
    }
    state.counters["enemies"] = enemies;
    state.counters["level"] = largest;
    for (auto _ : state) {
      keepPlaying();
      w.Step(kDt);
    }
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * enemies,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}
BENCHMARK(BM_GameplaySceneLargestLevel)->Unit(benchmark::kMicrosecond);

/// The prefabs' own largest layout (enemies, traffic and girder drop) on an open ground.
void BM_EnemyFrameLargestLayout(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  World w;
  AddGroundAndHero(w, 150.f);
  content::EnemyPrefabs prefabs(w);
  GameObject* level = w.Create("Level");
  prefabs.PopulateLevel(content::EnemyPrefabs::kLevelLayouts, level);
  const int n = content::EnemyPrefabs::CountsOfLevel(content::EnemyPrefabs::kLevelLayouts).total();
  WarmUp(w, state, n);
  Measure(w, state, n);
  MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
  Time::Reset();
}
BENCHMARK(BM_EnemyFrameLargestLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
