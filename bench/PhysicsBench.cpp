// Physics costs on a city-sized scene: 1,000 bodies (buildings, props and loose dynamic boxes)
// spread over 500 × 500 m, like a level with its traffic and debris.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/Debug.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

void FillCity(sf::PhysicsWorld& world, int bodies) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-250.0f, 250.0f);
  std::uniform_real_distribution<float> size(0.5f, 6.0f);
  sf::BodyDesc ground;
  ground.shapes = {sf::ShapeDesc::Box({260.0f, 0.5f, 260.0f})};
  ground.position = {0.0f, -0.5f, 0.0f};
  world.CreateBody(ground);
  // Starts at 1 because the ground counts as a body: for 1,000 bodies, 999 follow, 249 of them
  // dynamic (i = 4, 8 up to 996) and 750 static.
  for (int i = 1; i < bodies; ++i) {
    sf::BodyDesc d;
    const bool loose = i % 4 == 0;  // a quarter of them are dynamic
    d.type = loose ? sf::BodyType::Dynamic : sf::BodyType::Static;
    // Half extents. A building's half height is twice its draw, so a draw of 3 gives 6, a block 12
    // m tall. Loose bodies ignore this box and become 1 m cubes, but the draws made here still
    // advance rng.
    const glm::vec3 half(size(rng), loose ? 0.5f : size(rng) * 2.0f, size(rng));
    d.shapes = {sf::ShapeDesc::Box(loose ? glm::vec3(0.5f) : half)};
    // A building's centre sits at its half height, so its base rests on the ground's top at y = 0.
    // Loose boxes start with their centres 1 to 7 m up.
    d.position = {pos(rng), loose ? 1.0f + float(i % 7) : half.y, pos(rng)};
    d.mass = 50.0f;
    d.layer = i % 3;
    world.CreateBody(d);
  }
}

void BM_PhysicsStep1000Bodies(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::PhysicsWorld world;
  FillCity(world, 1000);
  for (int i = 0; i < 30; ++i) world.Step();  // past the first impacts
  for (auto _ : state) {
    world.Step();
    // Events are taken inside the loop, so collecting them is part of the measured step.
    benchmark::DoNotOptimize(world.TakeEvents());
  }
}
BENCHMARK(BM_PhysicsStep1000Bodies)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereRadius60x1000(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::PhysicsWorld world;
  FillCity(world, 1000);
  world.Step();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-250.0f, 250.0f);
  std::vector<glm::vec3> centres(1000);
  for (glm::vec3& c : centres) c = {pos(rng), 1.0f, pos(rng)};
  size_t found = 0;
  for (auto _ : state) {
    // The world is not stepped here, so every iteration repeats the same 1,000 queries on the same
    // bodies. A time of 2 ms therefore means 2 µs per query.
    for (const glm::vec3& c : centres) found += world.OverlapSphere(c, 60.0f).size();
  }
  // found adds up over all iterations, hence the division by iterations as well as centres.
  state.counters["hits_per_query"] =
      benchmark::Counter(double(found) / double(state.iterations() * centres.size()));
}
BENCHMARK(BM_OverlapSphereRadius60x1000)->Unit(benchmark::kMillisecond);

}  // namespace

// The same city as components: 2,000 static box colliders and 250 crates with rigid bodies,
// stepped through the world's frame (transform sync both ways and contact moments included).
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

void BM_WorldFrameWithCityColliders(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  sf::World world;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-250.0f, 250.0f);
  std::uniform_real_distribution<float> size(1.0f, 12.0f);
  sf::GameObject* ground = world.Create("ground");
  ground->transform()->setPosition({0, -0.5f, 0});
  // Sizes here are full edge lengths, unlike the half extents given to ShapeDesc::Box: a height of
  // 1 centred at -0.5 puts the top at y = 0.
  ground->AddComponent<sf::BoxCollider>()->size = {520, 1, 520};
  for (int i = 0; i < 2000; ++i) {
    sf::GameObject* b = world.Create("building");
    const float h = size(rng) * 2.0f;
    b->transform()->setPosition({pos(rng), h * 0.5f, pos(rng)});
    b->AddComponent<sf::BoxCollider>()->size = {size(rng), h, size(rng)};
  }
  for (int i = 0; i < 250; ++i) {
    sf::GameObject* c = world.Create("crate");
    c->transform()->setPosition({pos(rng), 2.0f + float(i % 5), pos(rng)});
    c->AddComponent<sf::BoxCollider>();
    c->AddComponent<sf::Rigidbody>()->mass = 20.0f;
  }
  // Half a second of simulated time runs untimed, so the crates' first drop is kept out of the
  // figure.
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_WorldFrameWithCityColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
