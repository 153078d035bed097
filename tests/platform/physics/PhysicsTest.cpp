/*
 * Checks queries and layer rules as game code meets them, through static Physics calls and
 * colliders attached to game objects. The tests place objects in the fixture's world, ask for
 * overlaps, rays or lines, and compare the answers with the objects they made. Queries may follow
 * the setup directly; Run() is needed where bodies have to move. The switch for triggers in
 * queries is shared state behind a static call, so the test that changes it also puts it back.
 */
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class PhysicsTest : public test::WorldTest {
protected:
  // Without a Rigidbody the sphere stays where it is put; the mesh test adds one to make its ball
  // fall.
  GameObject* Sphere(const std::string& name, Vec3 pos, float radius = 0.5f) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    return o;
  }
};

TEST_F(PhysicsTest, OverlapSphereFindsCollidersByTheirNearestPartAndEachColliderOfABody) {
  GameObject* near = Sphere("near", {19.5f, 0, 0});   // surface 19 m away
  Sphere("far", {-21.5f, 0, 0});                      // surface 21 m away
  // A robot with two colliders on children of its rigid body, both inside.
  GameObject* robot = world->Create("robot");
  robot->transform()->setPosition({0, 0, 10});
  auto* rb = robot->AddComponent<Rigidbody>();
  // With gravity on, the Run(1) below would start the robot falling before the query.
  rb->useGravity = false;
  GameObject* legs = world->Create("legs", robot);
  legs->AddComponent<BoxCollider>()->size = {1, 1, 1};
  GameObject* head = world->Create("head", robot);
  head->transform()->setLocalPosition({0, 2, 0});
  head->AddComponent<SphereCollider>()->radius = 0.4f;
  Run(1);

  const std::vector<Collider*> hits = Physics::OverlapSphere({0, 0, 0}, 20.f);
  // Stops the test on a wrong count, since the lines below index into the result. Hits follow
  // creation order: near, legs, head.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]->gameObject(), near);
  EXPECT_EQ(hits[1]->gameObject(), legs);
  EXPECT_EQ(hits[2]->gameObject(), head);
  // The collider sits on a child without a Rigidbody of its own, so the body is found on the
  // parent.
  EXPECT_EQ(hits[1]->attachedRigidbody(), rb);
  EXPECT_EQ(hits[2]->attachedRigidbody(), rb);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 20.f), hits);  // same order every time
}

TEST_F(PhysicsTest, LayerMasksByNameAndTriggersFilterQueries) {
  GameObject* player = Sphere("player", {0, 0, 5});
  player->setLayer(LayerMask::NameToLayer("Player"));
  GameObject* enemy = Sphere("enemy", {0, 0, -5});
  enemy->setLayer(LayerMask::NameToLayer("Enemy"));
  GameObject* zone = Sphere("zone", {5, 0, 0});
  zone->GetComponent<SphereCollider>()->isTrigger = true;
  const auto players = Physics::OverlapSphere({0, 0, 0}, 60.f, LayerMask::GetMask({"Player"}));
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->gameObject(), player);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 60.f).size(), 3u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 60.f, LayerMask::kEverything, QueryTriggerInteraction::Ignore).size(), 2u);
  // The switch decides for queries that pass no trigger argument. An explicit one outranks it:
  // Ignore drops the zone while the switch is on, and Collide finds it while it is off.
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 60.f).size(), 2u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 60.f, LayerMask::kEverything, QueryTriggerInteraction::Collide).size(), 3u);
  Physics::setQueriesHitTriggers(true);
}

TEST_F(PhysicsTest, LinecastAndRaycastStopAtTheFirstWall) {
  GameObject* first = world->Create("first");
  first->transform()->setPosition({5, 0, 0});
  first->AddComponent<BoxCollider>()->size = {1, 4, 4};
  GameObject* second = world->Create("second");
  second->transform()->setPosition({10, 0, 0});
  second->AddComponent<CapsuleCollider>()->direction = 2;  // lying along z
  GameObject* hidden = world->Create("hidden");
  hidden->transform()->setPosition({2, 0, 0});
  hidden->setLayer(2);  // "Ignore Raycast"
  hidden->AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {20, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), first);
  EXPECT_EQ(hit.transform, first->transform());
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {20, 0, 0}, LayerMask::kEverything));
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), second);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // The capsule's surface is 9.5 m away, so a ray limited to 9 m ends before it.
  EXPECT_FALSE(Physics::Raycast({20, 0, 0}, {-1, 0, 0}, 9.f));
  EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {20, 5, 0}));
  // The default mask left out layer 2, which is why the earlier line passed through the hidden box
  // at x 2. Naming every layer brings it back as the nearest hit.
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {20, 0, 0}, hit, LayerMask::kEverything));
  EXPECT_EQ(hit.collider->gameObject(), hidden);
}

TEST_F(PhysicsTest, MeshColliderIsItsTrianglesAndLayerCollisionsCanBeSwitchedOff) {
  GameObject* ground = world->Create("ground");
  ground->transform()->setPosition({0, -1, 0});
  auto* mesh = ground->AddComponent<MeshCollider>();
  mesh->vertices = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
  // Both triangles are wound so that their normals point up, toward the ray coming from above.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.point.y, -1.f, 1e-3f);

  GameObject* ball = Sphere("ball", {0, 2, 0});
  ball->setLayer(LayerMask::NameToLayer("Enemy"));
  ball->AddComponent<Rigidbody>();
  Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Enemy"));
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Enemy"), 0));
  Run(90);
  // The ground is at y -1, so a ball that had landed would rest near -0.5.
  EXPECT_LT(ball->transform()->position().y, -2.f);  // fell through the ground
}

}  // namespace
