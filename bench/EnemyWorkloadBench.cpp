// The enemy frame under two workloads whose work per enemy does not change with their number,
// so that a cost per enemy that grows with N points at something that scales badly:
//   Patrol (arg 0): every enemy patrols its own points, far out of the player's reach; enemies
//     stand on a grid 20 units apart, so the density is the same at every N.
//   Fire (arg 1): every enemy is within reach of a hero, faces it and fires. The enemies come in
//     groups of ten, each group filling a disc of radius 50 around a hero of its own, the groups
//     far enough apart that an enemy's 60-unit search only ever finds its own hero. So the
//     crowd around a hero, the shots in flight through it and the enemies met on the way are
//     the same at every N. (One hero for all of them would have to squeeze 1,000 enemies into
//     its reach, a crowd 100 times denser than 10, and measure that instead.)
// 70 % foot robots, 15 % vehicles, 15 % flyers, as in BM_EnemyFrame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/EnemyPrefabs.h"
#include "enemies/DamageManager.h"
#include "enemies/GameManager.h"
#include "level/MyGameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/PlayerManager.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

using namespace sf;

constexpr float kDt = 1.f / 60.f;
constexpr float kPatrolSpacing = 20.f;
constexpr float kFireDisc = 50.f;
constexpr int kFireGroup = 10;
// Centre to centre of two groups: a disc and a search radius clear of the next hero.
constexpr float kFireGroupSpacing = 2.f * kFireDisc + 60.f;

enum Workload { kPatrol = 0, kFire = 1 };

void Place(content::EnemyPrefabs& prefabs, int i, const Vec3& at) {
  const std::vector<Vec3> patrol = {at + Vec3(3.f, 0.f, 0.f), at + Vec3(0.f, 0.f, 3.f), at - Vec3(3.f, 0.f, 3.f)};
  const int kind = i % 20;
  if (kind < 14) prefabs.FootRobot(at, patrol, i % 2 == 1);
  else if (kind < 17) prefabs.Vehicle(at, patrol, i % 2 == 1);
  else prefabs.Flyer(at + Vec3(0.f, 15.f, 0.f), patrol, i % 2 == 1);
}

void BM_EnemyWorkload(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  const Workload workload = static_cast<Workload>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  // The benchmark's repeated setups build each navmesh once. SF_NAVCACHE names a folder that
  // keeps it across runs too: a cache simulation then counts the frames, not the build.
  const char* navCache = std::getenv("SF_NAVCACHE");
  NavMeshCache::Enable(navCache ? navCache : "");
  World w;
  std::vector<Vec3> heroes;  // where each hero stands
  float half = 0.f;          // half the side of the square the enemies stand in
  if (workload == kPatrol) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    half = 0.5f * kPatrolSpacing * static_cast<float>(side);
    heroes.push_back({0.f, 0.f, -half - 200.f});  // well beyond the grid's edge
  } else {
    const int groups = (n + kFireGroup - 1) / kFireGroup;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(groups))));
    half = 0.5f * kFireGroupSpacing * static_cast<float>(side);
    for (int g = 0; g < groups; ++g)
      heroes.push_back({-half + kFireGroupSpacing * (static_cast<float>(g % side) + 0.5f), 0.f,
                        -half + kFireGroupSpacing * (static_cast<float>(g / side) + 0.5f)});
  }
  GameObject* ground = w.Create("Ground");
  ground->transform()->setPosition({0.f, -0.5f, -150.f});
  ground->AddComponent<BoxCollider>()->size = {2.f * half + 100.f, 1.f, 2.f * half + 500.f};
  w.Create("Score")->AddComponent<GameManager>();
  {
    World::BuildScope scope(w);
    for (size_t i = 0; i < heroes.size(); ++i) {
      GameObject* h = w.Create("Robot " + std::to_string(i));
      h->transform()->setPosition(heroes[i]);
      h->setTag("Player");
      h->setLayer(LayerMask::NameToLayer("Player"));
      h->AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
      h->AddComponent<PlayerManager>();
      h->AddComponent<DamageManager>();
    }
  }
  content::EnemyPrefabs prefabs(w);
  for (int i = 0; i < n; ++i) {
    if (workload == kPatrol) {
      const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
      Place(prefabs, i, {-half + kPatrolSpacing * static_cast<float>(i % side) + 4.f, 0.f,
                         -half + kPatrolSpacing * static_cast<float>(i / side) + 4.f});
    } else {
      // A sunflower spiral round the group's hero: even cover of the disc, no two enemies on
      // one spot. The first ring keeps clear of the hero.
      const int k = i % kFireGroup;
      const float r = 6.f + (kFireDisc - 6.f) * std::sqrt((static_cast<float>(k) + 0.5f) / kFireGroup);
      const float a = 2.39996323f * static_cast<float>(k);
      Place(prefabs, i, heroes[size_t(i / kFireGroup)] + Vec3(r * std::cos(a), 0.f, r * std::sin(a)));
    }
  }
  for (int i = 0; i < 240; ++i) {  // the navmesh, the first searches and shots, the wrecks
    MyGameManager::PlayerHealth = 1 << 30;
    w.Step(kDt);
  }
  for (auto _ : state) {
    MyGameManager::PlayerHealth = 1 << 30;  // the hero stands through the whole run
    w.Step(kDt);
    benchmark::DoNotOptimize(w.CountWithTag("RoboEnemy") + w.CountWithTag("FlyEnemy"));
  }
  state.counters["enemies"] = n;
  // Seconds of frame per enemy (shown with an SI prefix: "2u" is 2 microseconds).
  state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  MyGameManager::PlayerHealth = MyGameManager::kStartHealth;
  Time::Reset();
}
BENCHMARK(BM_EnemyWorkload)
    ->ArgNames({"fire", "n"})
    ->ArgsProduct({{kPatrol, kFire}, {10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
