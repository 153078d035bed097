// How hard the blasts push and how long the wrecks of a collision smash stay: a player rocket's
// blast pushes as a force over one step, a wreck's push blast as an impulse, and a rammed car's
// wreck lies there for 7 seconds.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/Damage.h"
#include "enemies/EnemyTestSupport.h"
#include "enemies/ExploreBody.h"
#include "enemies/OnCollisionBlast1.h"
#include "platform/physics/Collision.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class BlastStrengthTest : public test::WorldTest {};

TEST_F(BlastStrengthTest, RocketBlastPushesAsAForceAndTheWreckBlastAsAnImpulse) {
  struct Case {
    const char* name;
    std::function<void(World&)> blast;  // sets off a blast at the origin
    float minSpeed, maxSpeed;           // of a 1 kg body 6 units away, units/s
  } cases[] = {
      // 1000 over one step of 1/60 s: about a sixtieth of what the same impulse gives.
      {"player rocket",
       [](World& w) {
         World::BuildScope scope(w);
         GameObject* s = w.Create("Rocket");
         s->AddComponent<SphereCollider>()->radius = 0.1f;
         auto* d = s->AddComponent<Damage>();
         d->Explosive = true;
         d->ExplosionDamage();
       },
       2.f, 50.f},
      // Strength 20 at once: several units per second.
      {"wreck push", [](World& w) { w.Create("Push")->AddComponent<ExploreBody>(); }, 2.f, 20.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* body = test::LooseBody(*world, "Crate", {0.f, 0.f, 6.f});
    Run(1);
    c.blast(*world);
    Run(3);
    const float speed = glm::length(body->GetComponent<Rigidbody>()->velocity());
    EXPECT_GT(speed, c.minSpeed);
    EXPECT_LT(speed, c.maxSpeed);
    Destroy(body);
    Run(1);
  }
}

TEST_F(BlastStrengthTest, WreckOfARammedCarStaysSevenSeconds) {
  GameObject* wreck = world->CreateTemplate("RedWreck");
  wreck->setTag("RedWreck");
  auto* smash = world->Create("EnemyVehicle")->AddComponent<OnCollisionBlast1>();
  smash->RedCarRagdoll = wreck;
  GameObject* car = world->Create("Car");
  car->setTag("RagdollRedCar");
  Collision hit;
  hit.gameObject = car;
  hit.transform = car->transform();
  smash->OnCollisionEnter(hit);
  ASSERT_EQ(world->CountWithTag("RedWreck"), 1);
  Run(6 * 60 + 54);  // 6.9 s
  EXPECT_EQ(world->CountWithTag("RedWreck"), 1) << "still lying there";
  Run(12);  // 7.1 s
  EXPECT_EQ(world->CountWithTag("RedWreck"), 0);
}

}  // namespace
}  // namespace sf
