// The enemy search of bench/compare-peer, laid out exactly as the peer engine's version of it
// (see its README): a ground box; a player capsule on the "Player" layer moved round a circle of
// radius 50 (angle = frame x 0.01 rad); N enemy capsules (radius 0.5, 2 tall) tagged "RoboEnemy"
// on a square grid 8 units apart around the origin. Every frame each enemy does one sphere query
// of radius 60 on the player's layer: found, it turns to face the player (yaw only); otherwise it
// walks a circle of radius 4 round its home at 3 units/s with its character mover. Then the two
// tag counts the level's HUD shows.
//
// The benchmark's time is our whole frame (the physics step included). The counter script_us is
// what the peer reports: the per-frame time of the enemies' scripts, their queries and moves,
// and the counts, from the first enemy's update to the counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace sf;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;
// Height of the capsules' centres above the ground's top, metres. The peer's capsules lie along
// their engine's capsule axis (z), radius 0.5 at a height of 1, so they clear the ground by half
// a metre and their moves never touch it. Ours stand upright (2 tall), so they stand half a
// metre higher for the same clearance: a move meets the neighbours, as the peer's do, not the
// ground.
constexpr float kCentreHeight = 1.5f;

/// Marks the start of the scripts' part of the frame (it updates before every enemy).
class ScriptClockStart : public BehaviourOf<ScriptClockStart> {
public:
  Clock::time_point started;
  Transform* player = nullptr;
  int frame = 0;
  void Update() override {
    started = Clock::now();
    player->setPosition({std::sin(float(frame) * 0.01f) * 50.f, kCentreHeight, std::cos(float(frame) * 0.01f) * 50.f});
    ++frame;
  }
};

class PeerEnemy : public BehaviourOf<PeerEnemy> {
public:
  Vec3 home{0.f};
  float phase = 0.f;
  uint32_t playerMask = 0;
  void Start() override { controller_ = gameObject()->GetComponent<CharacterController>(); }
  void Update() override {
    const std::vector<Collider*> hits = Physics::OverlapSphere(transform()->position(), 60.f, playerMask);
    if (!hits.empty()) {
      target_ = hits.front()->transform();
      transform()->LookAt(*target_);
      Quat q = transform()->rotation();
      q.x = 0.f;
      q.z = 0.f;
      if (glm::dot(q, q) > 1e-12f) transform()->setRotation(glm::normalize(q));
      return;
    }
    phase += Time::deltaTime();
    const Vec3 goal = home + Vec3(std::cos(phase) * 4.f, 0.f, std::sin(phase) * 4.f);
    Vec3 to = goal - transform()->position();
    to.y = 0.f;
    if (glm::dot(to, to) > 1e-8f) controller_->Move(glm::normalize(to) * 3.f * Time::deltaTime());
  }

private:
  CharacterController* controller_ = nullptr;
  Ref<Transform> target_;
};

/// The HUD's two counts, and the end of the scripts' part of the frame.
class CountsAndClock : public BehaviourOf<CountsAndClock> {
public:
  ScriptClockStart* start = nullptr;
  double totalSeconds = 0.0;
  int frames = 0;
  int counted = 0;
  void Update() override {
    World* w = gameObject()->world();
    counted = w->CountWithTag("RoboEnemy") + w->CountWithTag("FlyEnemy");
    totalSeconds += std::chrono::duration<double>(Clock::now() - start->started).count();
    ++frames;
  }
};

GameObject* Capsule(World& w, const std::string& name, const Vec3& at, int layer) {
  GameObject* o = w.Create(name);
  o->transform()->setPosition(at);
  o->setLayer(layer);
  auto* c = o->AddComponent<CharacterController>();
  c->radius = 0.5f;
  c->height = 2.f;
  return o;
}

void BM_PeerSearch(benchmark::State& state) {
  Debug::SetEcho(false);
  Time::Reset();
  Random::InitState(7);
  const int n = static_cast<int>(state.range(0));
  World w;
  GameObject* ground = w.Create("Ground");
  ground->transform()->setPosition({0.f, -1.f, 0.f});
  ground->AddComponent<BoxCollider>()->size = {4000.f, 2.f, 4000.f};
  auto* clock = w.Create("ScriptClock")->AddComponent<ScriptClockStart>();
  clock->player = Capsule(w, "Player", {0.f, kCentreHeight, 50.f}, LayerMask::NameToLayer("Player"))->transform();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const uint32_t playerMask = LayerMask::GetMask({"Player"});
  for (int i = 0; i < n; ++i) {
    const Vec3 at{static_cast<float>(i % side) * 8.f - static_cast<float>(side) * 4.f, kCentreHeight,
                  static_cast<float>(i / side) * 8.f - static_cast<float>(side) * 4.f};
    GameObject* e = Capsule(w, "Enemy " + std::to_string(i), at, LayerMask::NameToLayer("Enemy"));
    e->setTag("RoboEnemy");
    auto* script = e->AddComponent<PeerEnemy>();
    script->home = at;
    script->phase = Random::Range(0.f, 6.28f);
    script->playerMask = playerMask;
  }
  auto* counts = w.Create("Hud")->AddComponent<CountsAndClock>();
  counts->start = clock;
  for (int i = 0; i < 60; ++i) w.Step(kDt);  // the peer's warm-up frames
  counts->totalSeconds = 0.0;
  counts->frames = 0;
  for (auto _ : state) w.Step(kDt);
  state.counters["enemies"] = n;
  state.counters["script_us"] = counts->frames ? 1e6 * counts->totalSeconds / counts->frames : 0.0;
  benchmark::DoNotOptimize(counts->counted);
  Time::Reset();
}
BENCHMARK(BM_PeerSearch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
