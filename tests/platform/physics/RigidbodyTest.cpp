/*
 * Steps rigid bodies through a test world that has a ground box and checks where they end up. The
 * tests build objects, advance the simulation with Run, then compare transforms, velocities or
 * body counts with expected bounds. Sixty steps make one simulated second, and the expected
 * distances rest on that rate.
 */
#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class RigidbodyTest : public test::WorldTest {
protected:
  void SetUp() override {
    GameObject* ground = world->Create("ground");
    // Centred half a metre down with a height of 1, the box has its top at y = 0, so a crate at
    // rest has its centre at 0.5.
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  }
  GameObject* Crate(Vec3 pos, float mass = 1.f) {
    GameObject* o = world->Create("crate");
    o->transform()->setPosition(pos);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>()->mass = mass;
    return o;
  }
  PhysicsWorld& physics() { return PhysicsModule::Of(world.get())->physics(); }
};

TEST_F(RigidbodyTest, FallsLandsAndFollowsATeleport) {
  GameObject* crate = Crate({0, 5, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  // Half a second of falling at about 9.8 m/s² covers some 1.2 m and reaches about 4.9 m/s, so
  // both bounds leave room.
  Run(30);
  EXPECT_LT(crate->transform()->position().y, 4.f);
  EXPECT_LT(rb->velocity().y, -3.f);
  Run(120);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

  crate->transform()->setPosition({10, 3, 0});  // code moves it: the body goes along
  Run(1);
  EXPECT_NEAR(rb->position().x, 10.f, 1e-3f);
  // One step from 3 m falls only millimetres; a height near 0.5 would mean the body had pulled the
  // transform back.
  EXPECT_GT(crate->transform()->position().y, 2.5f);
  Run(120);
  EXPECT_NEAR(crate->transform()->position().x, 10.f, 0.05f);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicHoldsStillUntilMovedAndTuningAppliesNextStep) {
  GameObject* crate = Crate({0, 5, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Run(60);
  EXPECT_NEAR(crate->transform()->position().y, 5.f, 1e-4f);
  rb->isKinematic = false;
  rb->useGravity = false;
  rb->setVelocity({0, 0, 2});
  Run(60);
  EXPECT_NEAR(crate->transform()->position().y, 5.f, 1e-3f);
  EXPECT_NEAR(crate->transform()->position().z, 2.f, 0.05f);
  // Damping of 5 per second leaves roughly 2 * e^-5, about 0.013 m/s, after one second.
  rb->drag = 5.f;
  Run(60);
  EXPECT_LT(glm::length(rb->velocity()), 0.1f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndUpWithFalloff) {
  GameObject* near = Crate({4, 0.5f, 0});
  GameObject* far = Crate({-12, 0.5f, 0});
  GameObject* beyond = Crate({0, 0.5f, 25});
  Run(10);
  const Vec3 centre(0, 0.5f, 0);
  for (GameObject* o : {near, far, beyond})
    o->GetComponent<Rigidbody>()->AddExplosionForce(20.f, centre, 20.f, 10.f, ForceMode::Impulse);
  const Vec3 vNear = near->GetComponent<Rigidbody>()->velocity();
  const Vec3 vFar = far->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vNear.x, 0.f);
  EXPECT_LT(vFar.x, 0.f);
  EXPECT_GT(vNear.y, 0.f);
  EXPECT_GT(vFar.y, 0.f);
  EXPECT_GT(glm::length(vNear), glm::length(vFar));
  // At 25 m this crate is outside the radius of 20; the others, at 4 and 12 m, are inside.
  EXPECT_LT(glm::length(beyond->GetComponent<Rigidbody>()->velocity()), 1e-3f);
  Run(20);
  EXPECT_GT(near->transform()->position().y, 1.f);  // lifted off the ground
}

TEST_F(RigidbodyTest, AddForceBeforeTheFirstStepAndInstantiatedCopiesHaveTheirOwnBodies) {
  GameObject* tmpl = world->CreateTemplate("shell");
  tmpl->AddComponent<SphereCollider>()->radius = 0.2f;
  auto* trb = tmpl->AddComponent<Rigidbody>();
  trb->useGravity = false;
  trb->mass = 2.f;
  Run(1);
  // Counted after a step, so bodies which that step makes do not blur the difference of 2 expected
  // below.
  const int before = physics().BodyCount();
  GameObject* a = world->Instantiate(tmpl, {0, 5, 0}, math::Identity());
  GameObject* b = world->Instantiate(tmpl, {0, 5, 5}, math::Identity());
  EXPECT_EQ(physics().BodyCount(), before);  // bodies are made on demand...
  a->GetComponent<Rigidbody>()->AddForce({0, 0, 10}, ForceMode::Impulse);  // ...this one now
  b->GetComponent<Rigidbody>()->setVelocity({1, 0, 0});
  Run(60);
  EXPECT_EQ(physics().BodyCount(), before + 2);
  // Impulse 10 over the copied mass of 2 gives the speed. When this shell reaches z = 5 the other
  // has moved 1 m aside, so they do not collide.
  EXPECT_NEAR(a->transform()->position().z, 5.f, 0.1f);  // 5 m/s for one second
  EXPECT_NEAR(b->transform()->position().x, 1.f, 0.05f);
  EXPECT_NEAR(b->transform()->position().z, 5.f, 1e-3f);
  EXPECT_EQ(tmpl->transform()->position(), Vec3(0.f));  // the template itself never simulates
}

TEST_F(RigidbodyTest, ASceneLoadRemovesEverythingPhysicalOfTheOldScene) {
  World::RegisterScene(900, "PhysicsTestA", [](World& w) {
    GameObject* g = w.Create("ground");
    g->AddComponent<BoxCollider>()->size = {10, 1, 10};
    for (int i = 0; i < 3; ++i) {
      GameObject* c = w.Create("crate");
      c->transform()->setPosition({float(i), 3, 0});
      c->AddComponent<BoxCollider>();
      c->AddComponent<Rigidbody>();
    }
  });
  World::RegisterScene(901, "PhysicsTestB", [](World&) {});
  ASSERT_TRUE(world->LoadSceneNow("PhysicsTestA"));
  Run(5);
  // The ground and three crates make four; the fixture's own ground would be a fifth had it
  // outlived the load.
  EXPECT_EQ(physics().BodyCount(), 4);
  ASSERT_TRUE(world->LoadSceneNow("PhysicsTestB"));
  // Checked before any further step, so the load itself must have dropped the bodies.
  EXPECT_EQ(physics().BodyCount(), 0);
  Run(5);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100.f).empty());
}

}  // namespace
