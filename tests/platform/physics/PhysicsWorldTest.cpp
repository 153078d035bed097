/*
 * Exercises PhysicsWorld directly through body handles: stepping, contact events, overlap and ray
 * queries, layers, forces, sleeping and kinematic motion. Tests fill a BodyDesc, create bodies
 * from it, advance the world with Step() and read back positions, velocities or the events from
 * TakeEvents(). Taking events empties the list, so tests that count them drain it after a step or
 * right after the change they check. Many expected values are worked out from sizes and distances,
 * so changing a shape means redoing its numbers. In a fresh world the body created first has the
 * lower id and becomes side a of a pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Debug.h"
#include "platform/physics/PhysicsWorld.h"

using namespace sf;

namespace {

// Expected velocities are computed from this value, so it has to equal the step the world itself
// uses; SimulateRunsWholeFixedStepsAndCapsThem would notice a difference.
constexpr float kStep = 1.0f / 60.0f;

// GoogleTest builds a new fixture object for each test, so every test starts with an empty world
// and ids from one test mean nothing in the next.
class PhysicsWorldTest : public ::testing::Test {
protected:
  void SetUp() override { Debug::SetEcho(false); }

  // A 40 × 40 m static floor whose top face is at y = 0.
  BodyHandle Floor(int layer = 0) {
    // The type is left at its default, which is static. The box is half a metre thick either way,
    // so centring it at -0.5 puts the top at 0.
    BodyDesc d;
    d.shapes = {ShapeDesc::Box({20.0f, 0.5f, 20.0f})};
    d.position = {0.0f, -0.5f, 0.0f};
    d.layer = layer;
    d.userData = 100;
    return world.CreateBody(d);
  }

  // Tests that measure a push pass gravity = false, so the velocity they read comes from that push
  // alone.
  BodyHandle Ball(glm::vec3 pos, float radius = 0.5f, float mass = 1.0f, bool gravity = true) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.shapes = {ShapeDesc::Sphere(radius)};
    d.position = pos;
    d.mass = mass;
    d.useGravity = gravity;
    d.angularDrag = 0.0f;
    return world.CreateBody(d);
  }

  // Takes half extents: a half of 0.5 centred at x 19.5 reaches from 19 to 20.
  BodyHandle StaticBox(glm::vec3 pos, glm::vec3 half, int layer = 0, bool trigger = false) {
    BodyDesc d;
    d.shapes = {ShapeDesc::Box(half)};
    d.position = pos;
    d.layer = layer;
    d.isTrigger = trigger;
    return world.CreateBody(d);
  }

  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole step. A quotient such as 119.9999 for two seconds
    // would otherwise be cut to 119 steps.
    for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) world.Step();
  }

  static int Count(const std::vector<ContactEvent>& events, ContactEventType type) {
    int n = 0;
    for (const ContactEvent& e : events) n += e.type == type;
    return n;
  }

  PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, FallingBodyLandsOnStaticBoxAndReportsOneCollision) {
  const BodyHandle floor = Floor();
  const BodyHandle ball = Ball({0.0f, 5.0f, 0.0f});
  std::vector<ContactEvent> events;
  for (int i = 0; i < 180; ++i) {
    world.Step();
    for (ContactEvent& e : world.TakeEvents()) events.push_back(std::move(e));
  }
  EXPECT_NEAR(world.Position(ball).y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(world.LinearVelocity(ball)), 0.05f);

  ASSERT_EQ(Count(events, ContactEventType::CollisionEnter), 1);
  EXPECT_EQ(Count(events, ContactEventType::CollisionExit), 0);
  // The count above guarantees the list is not empty, and the enter has to be its first event.
  // Relative velocity is a's minus b's, so a resting floor minus a ball falling at 9.4 m/s gives
  // +9.4.
  const ContactEvent& hit = events.front();
  EXPECT_EQ(hit.a, floor);  // created first: lower id
  EXPECT_EQ(hit.b, ball);
  EXPECT_EQ(hit.userDataA, 100u);
  // Fell 4.5 m: about 9.4 m/s downward relative to the floor.
  EXPECT_NEAR(hit.relativeVelocity.y, 9.4f, 0.5f);
  ASSERT_FALSE(hit.points.empty());
  EXPECT_NEAR(hit.points[0].point.y, 0.0f, 0.3f);
  EXPECT_LT(hit.points[0].normal.y, -0.9f);  // from the ball toward the floor
}

// Time left over is carried between calls: after 2.5 steps run as two, the next half step
// completes a third. The capped call runs 8 steps and drops the rest, as the following half step
// returning 0 shows. The total is 1 + 1 + 2 + 1 + 8 = 13.
TEST_F(PhysicsWorldTest, SimulateRunsWholeFixedStepsAndCapsThem) {
  EXPECT_EQ(world.Simulate(kStep), 1);
  EXPECT_EQ(world.Simulate(kStep * 0.5f), 0);
  EXPECT_EQ(world.Simulate(kStep * 0.5f), 1);
  EXPECT_EQ(world.Simulate(kStep * 2.5f), 2);
  EXPECT_EQ(world.Simulate(kStep * 0.5f), 1);
  EXPECT_EQ(world.Simulate(10.0f), 8);  // a stalled frame does not snowball
  EXPECT_EQ(world.Simulate(kStep * 0.5f), 0);
  EXPECT_EQ(world.StepCount(), 13);
  EXPECT_EQ(world.Simulate(-1.0f), 0);
}

TEST_F(PhysicsWorldTest, OverlapCountsAnyPartInsideInIdOrderOncePerShape) {
  // Radius-20 query at the origin. Surfaces at 19 m count, at 21 m do not.
  const BodyHandle near = StaticBox({19.5f, 0.0f, 0.0f}, glm::vec3(0.5f));   // face at 19
  const BodyHandle far = StaticBox({-21.5f, 0.0f, 0.0f}, glm::vec3(0.5f));   // face at 21
  // Centre 30 m away, but its face reaches to 15 m.
  const BodyHandle big = StaticBox({0.0f, 0.0f, 30.0f}, {5.0f, 5.0f, 15.0f});
  BodyDesc twin;
  twin.type = BodyType::Dynamic;
  twin.useGravity = false;
  twin.position = {0.0f, 10.0f, 0.0f};
  // Offsets are relative to the body, so the first two spheres sit about 10.2 m from the origin
  // and count, while the third, 40 m up, does not. One body thus gives two hits.
  twin.shapes = {ShapeDesc::Sphere(1.0f, {-2.0f, 0.0f, 0.0f}), ShapeDesc::Sphere(1.0f, {2.0f, 0.0f, 0.0f}),
                 ShapeDesc::Sphere(1.0f, {0.0f, 30.0f, 0.0f})};
  // A shape carries its own user data, separate from the body's, and the overlap hit hands it
  // back.
  twin.shapes[1].userData = 7;
  const BodyHandle pair = world.CreateBody(twin);
  // No part of this ball's surface is near the query's rim, so a test for crossing surfaces alone
  // would miss it.
  const BodyHandle inside = Ball({0.0f, 0.0f, 0.0f}, 0.5f, 1.0f, false);  // wholly inside

  // Five hits from five bodies is a coincidence: far gives none and the compound body gives two.
  const std::vector<OverlapHit> hits = world.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f);
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].body, near);
  EXPECT_EQ(hits[1].body, big);
  EXPECT_EQ(hits[2].body, pair);
  EXPECT_EQ(hits[2].shape, 0);
  EXPECT_EQ(hits[3].body, pair);
  EXPECT_EQ(hits[3].shape, 1);
  EXPECT_EQ(hits[3].shapeUserData, 7u);
  EXPECT_EQ(hits[4].body, inside);
  for (const OverlapHit& h : hits) EXPECT_NE(h.body, far);

  // The same scene asked again gives the same order.
  const std::vector<OverlapHit> again = world.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f);
  ASSERT_EQ(again.size(), hits.size());
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(again[i].body, hits[i].body);
}

TEST_F(PhysicsWorldTest, WideOverlapIsExactAtItsRim) {
  // The enemies' 60 m search: boxes whose nearest face is 59 m off count, 61 m off do not,
  // whichever way they are turned.
  struct Case {
    glm::vec3 centre;
    glm::vec3 half;
    float turnDegrees;
    bool found;
  };
  // The query centre at y 1 lies within the height of all these boxes, so only the horizontal
  // distance decides. For the first, 62 - 3 = 59 is inside 60; for the second, 64 - 3 = 61 is not.
  const Case cases[] = {{{62.0f, 3.0f, 0.0f}, {3, 3, 3}, 0.0f, true},
                        {{64.0f, 3.0f, 0.0f}, {3, 3, 3}, 0.0f, false},
                        {{0.0f, 3.0f, -67.0f}, {6, 3, 8}, 0.0f, true},
                        {{0.0f, 3.0f, -69.0f}, {6, 3, 8}, 0.0f, false},
                        // 65 m off along the diagonal: a corner reaches to 59.3 m, a face to 61.
                        {{45.96f, 2.0f, 45.96f}, {4, 2, 4}, 0.0f, true},
                        {{45.96f, 2.0f, 45.96f}, {4, 2, 4}, 45.0f, false}};
  for (const Case& c : cases) {
    // A world per case keeps the expected count at 0 or 1, with no box left over from the row
    // before.
    PhysicsWorld w;
    BodyDesc d;
    d.shapes = {ShapeDesc::Box(c.half)};
    d.position = c.centre;
    d.rotation = glm::angleAxis(glm::radians(c.turnDegrees), glm::vec3(0, 1, 0));
    w.CreateBody(d);
    EXPECT_EQ(w.OverlapSphere({0, 1, 0}, 60.0f).size(), c.found ? 1u : 0u)
        << c.centre.x << " " << c.centre.z;
  }
}

TEST_F(PhysicsWorldTest, OverlapFindsAStaticMeshByItsTriangles) {
  // A 100 × 100 m ground made of two triangles; its vertices are all far outside the sphere.
  BodyDesc d;
  d.shapes = {ShapeDesc::Mesh({{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}},
                              {0, 1, 2, 0, 2, 3})};
  const BodyHandle ground = world.CreateBody(d);
  // The plane is 0.5 m below the centre and so within the radius of 1. The point lies above the
  // diagonal that both triangles share, yet the mesh is one shape and gives one hit. At 1.5 m up
  // it is out of reach.
  const auto hits = world.OverlapSphere({3.0f, 0.5f, 3.0f}, 1.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, ground);
  EXPECT_EQ(hits[0].shape, 0);
  EXPECT_TRUE(world.OverlapSphere({3.0f, 1.5f, 3.0f}, 1.0f).empty());
}

TEST_F(PhysicsWorldTest, LayerMasksFilterQueriesAndContacts) {
  const BodyHandle onDefault = StaticBox({0, 0, 0}, glm::vec3(1.0f), 0);
  const BodyHandle onPlayer = StaticBox({3, 0, 0}, glm::vec3(1.0f), 3);
  const auto players = world.OverlapSphere({1.5f, 0, 0}, 5.0f, 1u << 3);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].body, onPlayer);
  // An empty mask selects no layer; it does not stand for the default.
  EXPECT_EQ(world.OverlapSphere({1.5f, 0, 0}, 5.0f, 0u).size(), 0u);
  EXPECT_EQ(world.OverlapSphere({1.5f, 0, 0}, 5.0f).size(), 2u);
  // Leaving out bit 0 lets the line pass through the box at the origin and reach the one behind
  // it.
  const auto ray = world.LineCast({-5, 0, 0}, {10, 0, 0}, ~(1u << 0));
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->body, onPlayer);
  (void)onDefault;

  // A ball whose mask leaves out the floor's layer falls through it; one that keeps it lands.
  Floor(5);
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.shapes = {ShapeDesc::Sphere(0.5f)};
  d.position = {10, 3, 10};
  // Body masks name the layers a body collides with, here everything except the floor's. The
  // second ball reuses the same description with a new position and a full mask, so the mask
  // explains why one falls and the other lands.
  d.collisionMask = ~(1u << 5);
  const BodyHandle ghost = world.CreateBody(d);
  d.position = {-10, 3, -10};
  d.collisionMask = 0xFFFFFFFFu;
  const BodyHandle solid = world.CreateBody(d);
  Run(2.0f);
  EXPECT_LT(world.Position(ghost).y, -5.0f);
  EXPECT_NEAR(world.Position(solid).y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, AQueryOnASmallLayerFollowsItsBodiesAsTheyMoveComeAndGo) {
  // Enough bodies elsewhere that a query on every layer walks the broadphase: the reference.
  for (int i = 0; i < 300; ++i)
    StaticBox({float(i % 20) * 3.0f - 30.0f, 8.0f, float(i / 20) * 3.0f - 22.0f}, glm::vec3(0.4f));
  constexpr int kLayer = 3;
  std::vector<BodyHandle> few;
  for (int i = 0; i < 8; ++i)
    few.push_back(StaticBox({float(i) * 4.0f - 14.0f, 0.0f, float(i % 3) * 5.0f}, glm::vec3(0.5f), kLayer));
  few.push_back(StaticBox({0.0f, 2.0f, -6.0f}, {30.0f, 0.5f, 0.5f}, kLayer));  // 60 m long, far left edge
  BodyDesc ball;
  ball.type = BodyType::Dynamic;
  ball.shapes = {ShapeDesc::Sphere(0.5f)};
  ball.position = {3.0f, 6.0f, 3.0f};
  ball.layer = kLayer;
  const BodyHandle falling = world.CreateBody(ball);
  CharacterDesc walker;
  walker.position = {-6.0f, 1.0f, 8.0f};
  walker.layer = kLayer;
  const BodyHandle character = world.CreateCharacter(walker);

  // Asks the same question twice: over every layer, filtered here by Layer(), and with the mask
  // for kLayer. Both must give the same bodies in the same order, so whatever speeds up the masked
  // query has to stay in line with the bodies after each change.
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int q = 0; q < 40; ++q) {
      // The 40 centres cover x -20 to 15, y 0 to 4 and z -8 to 8, with radii of 1 to 8.5 m, so the
      // sample holds both small and wide queries.
      const glm::vec3 at(float(q % 8) * 5.0f - 20.0f, float(q % 3) * 2.0f, float(q / 8) * 4.0f - 8.0f);
      const float radius = 1.0f + float(q % 4) * 2.5f;
      std::vector<OverlapHit> expected;
      for (const OverlapHit& h : world.OverlapSphere(at, radius))
        if (world.Layer(h.body) == kLayer) expected.push_back(h);
      const std::vector<OverlapHit> got = world.OverlapSphere(at, radius, 1u << kLayer);
      ASSERT_EQ(got.size(), expected.size()) << "query " << q;
      for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].body, expected[i].body) << "query " << q;
    }
  };
  check("as built");
  // No Step() runs between these moves and the check, so the query has to see a new position at
  // once.
  world.SetPosition(few[2], {18.0f, 0.0f, -4.0f});
  world.MoveCharacter(character, {6.0f, 0.0f, -4.0f});
  check("one put elsewhere, the character walked");
  Run(1.0f);
  check("the ball fell");
  // Three different ways of leaving the layer; each must take the body out of the masked query
  // without a step in between.
  world.RemoveBody(few[0]);
  world.SetLayer(few[1], 0);
  world.SetEnabled(few[3], false);
  check("one removed, one moved to another layer, one disabled");
  // Undoes the two reversible changes. The removed body stays gone, since its handle is dead.
  world.SetEnabled(few[3], true);
  world.SetLayer(few[1], kLayer);
  check("back again");
  (void)falling;
}

TEST_F(PhysicsWorldTest, LineCastStopsAtTheFirstWall) {
  const BodyHandle first = StaticBox({5, 0, 0}, {0.5f, 2, 2}, 1);
  const BodyHandle second = StaticBox({10, 0, 0}, {0.5f, 2, 2}, 0);
  const BodyHandle trigger = StaticBox({2, 0, 0}, {0.5f, 2, 2}, 0, true);

  auto hit = world.LineCast({0, 0, 0}, {20, 0, 0}, ~0u, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, first);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

  hit = world.LineCast({0, 0, 0}, {20, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, trigger);  // triggers count unless left out

  // Leaves out layer 1, where the first wall is, so the line goes on to the wall on layer 0.
  hit = world.LineCast({0, 0, 0}, {20, 0, 0}, ~(1u << 1), TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, second);

  // Ends at x 4, half a metre before the first wall's face at 4.5.
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {4, 0, 0}, ~0u, TriggerQuery::Ignore));
  EXPECT_FALSE(world.LineCast({0, 5, 0}, {20, 5, 0}));
  // The direction has length 3, yet the distance comes back in metres: from x 20 to the face at
  // 10.5 is 9.5.
  hit = world.Raycast({20, 0, 0}, {-3, 0, 0}, 100.0f, ~0u, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, second);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ShortLineCastsMeetWhatALongRayFromTheSameStartMeets) {
  // Short segments look bodies up by the columns they cross, a 200 m ray walks the broadphase:
  // the short one must hit what the long one hits first, when that lies within its length.
  BodyDesc ground;  // far wider than a column: on the list every query tests
  ground.shapes = {ShapeDesc::Box({300.0f, 0.5f, 300.0f})};
  ground.position = {0.0f, -0.5f, 0.0f};
  world.CreateBody(ground);
  std::vector<BodyHandle> movers, statics;
  for (int i = 0; i < 300; ++i) {
    // On and across column edges (every 8 m), at several heights.
    const glm::vec3 at(float(i % 20) * 4.0f - 40.0f + 0.1f * float(i % 7), 0.6f + float(i % 4) * 1.5f,
                       float(i / 20) * 4.0f - 30.0f);
    BodyDesc d;
    // Every third body is kinematic, giving 100 movers and 200 statics for the later changes.
    d.type = i % 3 == 0 ? BodyType::Kinematic : BodyType::Static;
    d.shapes = {i % 2 == 0 ? ShapeDesc::Box(glm::vec3(0.6f, 0.5f, 0.4f)) : ShapeDesc::Sphere(0.5f)};
    d.position = at;
    (d.type == BodyType::Kinematic ? movers : statics).push_back(world.CreateBody(d));
  }
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
      const glm::vec3 from(float(q % 23) * 3.3f - 38.0f, 0.3f + float(q % 5) * 1.2f, float(q % 17) * 3.7f - 31.0f);
      const float yaw = float(q) * 2.39996f, pitch = float(q % 9) * 0.05f - 0.2f;
      const glm::vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
      // Lengths run from 0.3 to 17.3 m, so some segments stay within one 8 m column and others
      // cross into further ones.
      const float length = 0.3f + float(q % 11) * 1.7f;
      const auto far = world.Raycast(from, dir, 200.0f);
      const auto near = world.LineCast(from, from + dir * length);
      // A hit within 1 mm of the segment's end is left unchecked, because rounding may put it on
      // either side. For a 2 m segment, a far hit at 1.5 m demands the same near hit, one at 2.5 m
      // demands none, and one at 2.0005 m demands nothing.
      if (far && far->distance <= length - 1e-3f) {
        ASSERT_TRUE(near) << "segment " << q;
        EXPECT_EQ(near->body, far->body) << "segment " << q;
        EXPECT_NEAR(near->distance, far->distance, 1e-3f) << "segment " << q;
        ++hits;
      } else if (!far || far->distance > length + 1e-3f) {
        EXPECT_FALSE(near) << "segment " << q;
      }
    }
    // Without this floor the comparison could pass on segments that all miss.
    EXPECT_GT(hits, 40);  // the segments do meet things
  };
  check("as built");
  // Thirty steps carry a mover 9 m along z and either 10.5 m or -6 m along x, enough to leave its
  // 8 m column. A lookup that kept the old columns would then disagree with the long ray.
  for (int s = 0; s < 30; ++s) {  // the kinematic ones cross into other columns
    for (size_t i = 0; i < movers.size(); ++i) {
      const glm::vec3 p = world.Position(movers[i]);
      world.MoveKinematic(movers[i], p + glm::vec3(i % 2 ? 0.35f : -0.2f, 0.0f, 0.3f), glm::identity<glm::quat>());
    }
    world.Step();
  }
  check("the kinematic bodies moved");
  // The strides pick different bodies: indices 0, 4, 8 are removed, 1, 5, 9 disabled, and 2, which
  // neither loop touches, is teleported.
  for (size_t i = 0; i < statics.size(); i += 4) world.RemoveBody(statics[i]);
  for (size_t i = 1; i < statics.size(); i += 4) world.SetEnabled(statics[i], false);
  world.SetPosition(statics[2], {100.0f, 1.0f, 100.0f});
  check("some removed, some disabled, one teleported");
}

TEST_F(PhysicsWorldTest, TriggerReportsEnterEveryStepStayAndExit) {
  const BodyHandle zone = StaticBox({0, 0, 0}, glm::vec3(1.0f), 0, true);
  BodyDesc d;
  d.type = BodyType::Kinematic;
  d.shapes = {ShapeDesc::Sphere(0.25f)};
  d.position = {-3, 0, 0};
  const BodyHandle visitor = world.CreateBody(d);

  // Walk the visitor through the zone along x, 0.1 m per step, from x = -3 to x = 3.
  int enters = 0, stays = 0, exits = 0, firstStay = -1, lastStay = -1;
  for (int i = 0; i <= 60; ++i) {
    world.MoveKinematic(visitor, {-3.0f + 0.1f * float(i), 0, 0}, glm::identity<glm::quat>());
    world.Step();
    // Drained within the step's own pass, so i tells which step an event belongs to.
    for (const ContactEvent& e : world.TakeEvents()) {
      EXPECT_EQ(e.a, zone);
      EXPECT_EQ(e.b, visitor);
      if (e.type == ContactEventType::TriggerEnter) ++enters;
      if (e.type == ContactEventType::TriggerExit) ++exits;
      if (e.type == ContactEventType::TriggerStay) {
        if (firstStay < 0) firstStay = i;
        lastStay = i;
        ++stays;
      }
      EXPECT_NE(e.type, ContactEventType::CollisionEnter);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Inside while |x| < 1.25: x from -1.2 to 1.2, 25 steps, each with a stay.
  EXPECT_NEAR(stays, 25, 1);
  // Holds only if the stays have no gap: from step 18 at x -1.2 to step 42 at x 1.2 is 42 - 18 + 1
  // = 25. The step that brings the enter brings a stay too.
  EXPECT_EQ(stays, lastStay - firstStay + 1);
}

TEST_F(PhysicsWorldTest, TriggerExitComesWhenEitherSideIsRemovedOrDisabled) {
  const BodyHandle zone = StaticBox({0, 0, 0}, glm::vec3(2.0f), 0, true);
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.useGravity = false;
  d.shapes = {ShapeDesc::Sphere(0.5f)};
  d.userData = 42;
  const BodyHandle a = world.CreateBody(d);
  // The balls are 1.2 m apart with radii of 0.5, so they do not touch and the zone's events are
  // the only ones.
  d.position = {1.2f, 0, 0};
  d.userData = 43;
  const BodyHandle b = world.CreateBody(d);
  world.Step();
  EXPECT_EQ(Count(world.TakeEvents(), ContactEventType::TriggerEnter), 2);

  // The exit is queued by RemoveBody itself and can be taken without another step. It keeps the
  // dead body's handle and user data, which can no longer be looked up through the world.
  world.RemoveBody(a);
  std::vector<ContactEvent> events = world.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, ContactEventType::TriggerExit);
  EXPECT_EQ(events[0].b, a);
  EXPECT_EQ(events[0].userDataB, 42u);  // still tells whose exit it was
  EXPECT_FALSE(world.IsValid(a));
  world.Step();
  events = world.TakeEvents();
  ASSERT_EQ(events.size(), 1u);  // only b stays; nothing about a
  EXPECT_EQ(events[0].type, ContactEventType::TriggerStay);
  EXPECT_EQ(events[0].b, b);

  // Disabling ends the overlap at once, like removal, but the handle stays valid and the body can
  // come back.
  world.SetEnabled(b, false);
  events = world.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, ContactEventType::TriggerExit);
  world.Step();
  EXPECT_TRUE(world.TakeEvents().empty());
  EXPECT_TRUE(world.OverlapSphere({1.2f, 0, 0}, 0.1f, ~0u, TriggerQuery::Ignore).empty());

  // Coming back inside the zone counts as a new visit: the next step brings an enter, not a stay.
  world.SetEnabled(b, true);
  world.Step();
  EXPECT_EQ(Count(world.TakeEvents(), ContactEventType::TriggerEnter), 1);
  // The trigger side going away must end the pair as well, or b would be left inside a zone that
  // no longer exists.
  world.RemoveBody(zone);
  events = world.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, ContactEventType::TriggerExit);
  world.Step();
  EXPECT_TRUE(world.TakeEvents().empty());
}

TEST_F(PhysicsWorldTest, ExplosionPushesAwayAndUpWithLinearFalloff) {
  const glm::vec3 centre(0, 0, 0);
  const float strength = 20.0f, radius = 10.0f;
  // Surfaces 2.5 m, 6.5 m and 10.5 m from the centre (radius 0.5 balls).
  const BodyHandle near = Ball({3, 0, 0}, 0.5f, 2.0f, false);
  const BodyHandle far = Ball({0, 0, -7}, 0.5f, 2.0f, false);
  const BodyHandle outside = Ball({-11, 0, 0}, 0.5f, 2.0f, false);
  for (BodyHandle b : {near, far, outside})
    world.AddExplosionForce(b, strength, centre, radius, 3.0f, ForceMode::Impulse);

  // Impulses show in the velocity without a step. Falloff is measured from the true centre to the
  // ball's surface, and the 3 m lift only turns the direction: near gets 20 * 0.75 / 2 = 7.5 m/s
  // and far 20 * 0.35 / 2 = 3.5.
  const glm::vec3 vNear = world.LinearVelocity(near), vFar = world.LinearVelocity(far);
  EXPECT_EQ(world.LinearVelocity(outside), glm::vec3(0.0f));
  EXPECT_NEAR(glm::length(vNear), strength * (1.0f - 2.5f / radius) / 2.0f, 1e-3f);
  EXPECT_NEAR(glm::length(vFar), strength * (1.0f - 6.5f / radius) / 2.0f, 1e-3f);
  EXPECT_GT(vNear.x, 0.0f);  // away from the centre
  EXPECT_LT(vFar.z, 0.0f);
  EXPECT_GT(vNear.y, 0.0f);  // and lifted: the push comes from 3 m below the centre
  EXPECT_GT(vFar.y, 0.0f);
  EXPECT_NEAR(vNear.y / vNear.x, 1.0f, 1e-3f);  // from (0,-3,0) toward (3,0,0)

  // Radius 0 pushes at full strength whatever the distance; Force mode acts over one step.
  world.AddExplosionForce(outside, strength, centre, 0.0f, 0.0f, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(world.LinearVelocity(outside)), strength / 2.0f, 1e-3f);
  const BodyHandle pushed = Ball({0, 0, 4}, 0.5f, 2.0f, false);
  world.AddExplosionForce(pushed, 1000.0f, centre, 20.0f, 0.0f, ForceMode::Force);
  // Force mode is held back until the step, so the velocity is still zero here. The step then adds
  // 1000 * 0.825 / 2 / 60, about 6.9 m/s.
  EXPECT_EQ(world.LinearVelocity(pushed), glm::vec3(0.0f));
  world.Step();
  EXPECT_NEAR(world.LinearVelocity(pushed).z, 1000.0f * (1.0f - 3.5f / 20.0f) / 2.0f * kStep,
              1e-2f);
}

TEST_F(PhysicsWorldTest, ForceModesScaleByMassAndTimeAsNamed) {
  struct Case {
    ForceMode mode;
    float expectedVx;  // after one step, mass 2 kg, input 10
  };
  // Force and Impulse divide by the mass of 2, while Acceleration and VelocityChange ignore it;
  // Force and Acceleration are also spread over time. The results are about 0.083, 0.167, 5 and 10
  // m/s.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    PhysicsWorld w;
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = 2.0f;
    d.useGravity = false;
    d.shapes = {ShapeDesc::Sphere(0.5f)};
    const BodyHandle b = w.CreateBody(d);
    w.AddForce(b, {10, 0, 0}, c.mode);
    w.Step();
    EXPECT_NEAR(w.LinearVelocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
    w.Step();  // continuous modes last one step only
    EXPECT_NEAR(w.LinearVelocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
  }
  const BodyHandle wall = StaticBox({0, 0, 0}, glm::vec3(1.0f));
  world.AddForce(wall, {1000, 0, 0}, ForceMode::Impulse);  // static bodies do not move
  world.Step();
  EXPECT_EQ(world.Position(wall), glm::vec3(0.0f));
}

TEST_F(PhysicsWorldTest, IgnoredPairPassesThroughAndCollidesAgainOnceRestored) {
  const BodyHandle floor = Floor();
  const BodyHandle ghost = Ball({0, 2, 0});
  const BodyHandle solid = Ball({5, 2, 0});
  // Set with the ghost first and asked with the floor first: the pair has no order.
  world.SetIgnoreCollision(ghost, floor);
  EXPECT_TRUE(world.IsIgnoringCollision(floor, ghost));
  std::vector<ContactEvent> events;
  for (int i = 0; i < 120; ++i) {
    world.Step();
    for (ContactEvent& e : world.TakeEvents()) events.push_back(std::move(e));
  }
  EXPECT_LT(world.Position(ghost).y, -3.0f);
  EXPECT_NEAR(world.Position(solid).y, 0.5f, 0.05f);
  // The floor was created first, so in a contact between the two the ghost would be side b.
  for (const ContactEvent& e : events) EXPECT_NE(e.b, ghost);

  // Restored before it reaches the floor, the next ball lands.
  const BodyHandle later = Ball({-5, 3, 0});
  world.SetIgnoreCollision(later, floor);
  // Twelve steps of falling cost about 0.2 m, so the ball is still far above the floor when the
  // pair is restored.
  Run(0.2f);
  world.SetIgnoreCollision(later, floor, false);
  EXPECT_FALSE(world.IsIgnoringCollision(later, floor));
  Run(2.0f);
  EXPECT_NEAR(world.Position(later).y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, RemovedHandlesReadInvalidAndNeverReachTheSlotsNextBody) {
  const BodyHandle first = Ball({1, 2, 3});
  world.SetUserData(first, 5);
  world.RemoveBody(first);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_EQ(world.BodyCount(), 0);
  // Reading through a dead handle gives zeros and no error. A body at the origin reads the same,
  // so IsValid() is the way to tell them apart.
  EXPECT_EQ(world.Position(first), glm::vec3(0.0f));
  EXPECT_EQ(world.UserData(first), 0u);

  const BodyHandle second = Ball({7, 8, 9});
  EXPECT_EQ(second.id, first.id);  // the slot is reused...
  EXPECT_NE(second, first);        // ...under a new generation
  world.RemoveBody(first);         // a stale handle touches nothing
  world.SetPosition(first, {0, 0, 0});
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_EQ(world.Position(second), glm::vec3(7, 8, 9));
  EXPECT_TRUE(world.OverlapSphere({7, 8, 9}, 1.0f).size() == 1);
  world.RemoveBody(BodyHandle{});
  // Neither a default handle nor an id that was not given out may disturb the one body left.
  world.RemoveBody(BodyHandle{999, 1});
  EXPECT_EQ(world.BodyCount(), 1);
}

TEST_F(PhysicsWorldTest, RemovingTheGroundWakesWhatSleepsOnIt) {
  const BodyHandle floor = Floor();
  const BodyHandle ball = Ball({0, 1, 0});
  Run(5.0f);
  // The test means something only if the ball really sleeps first; a sleeping body is not moved by
  // gravity, so it would hang in the air unless the removal woke it.
  ASSERT_TRUE(world.IsSleeping(ball));
  world.RemoveBody(floor);
  Run(1.0f);
  EXPECT_LT(world.Position(ball).y, -2.0f);
}

TEST_F(PhysicsWorldTest, BadShapesAreCorrectedWithAWarning) {
  // Empties the record first, so the warnings found below come from this body.
  Debug::ClearRecord();
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.mass = -3.0f;
  d.layer = 40;
  d.shapes = {ShapeDesc::Box({-1, 1, 1}),
              ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5})};
  const BodyHandle b = world.CreateBody(d);
  EXPECT_TRUE(world.IsValid(b));
  EXPECT_EQ(world.Layer(b), 0);
  EXPECT_EQ(world.Mass(b), 1.0f);
  // The negative box extent does not cost the body its shape. The mesh has two vertices and an
  // index of 5, so no triangle can be built from it.
  EXPECT_EQ(world.ShapeCount(b), 1);  // the mesh without triangles is left out
  EXPECT_TRUE(Debug::Contains("layer 40"));
  EXPECT_TRUE(Debug::Contains("mass > 0"));
  EXPECT_TRUE(Debug::Contains("no usable triangles"));
  world.Step();
  EXPECT_TRUE(std::isfinite(world.Position(b).y));
}

TEST_F(PhysicsWorldTest, KinematicBodyPushesDynamicBodies) {
  BodyDesc d;
  d.type = BodyType::Kinematic;
  d.shapes = {ShapeDesc::Box({0.5f, 1.0f, 2.0f})};
  d.position = {-2, 1, 0};
  const BodyHandle pusher = world.CreateBody(d);
  Floor();
  const BodyHandle ball = Ball({0, 0.5f, 0});
  // The pusher's front starts at x -1.5 and moves 0.05 m a step, reaching the ball's edge at -0.5
  // after about 20 steps. It ends with its front at 1.5, so a ball that was pushed lies beyond 1,
  // while the pusher itself is not slowed.
  for (int i = 1; i <= 60; ++i) {
    world.MoveKinematic(pusher, {-2.0f + 0.05f * float(i), 1, 0}, glm::identity<glm::quat>());
    world.Step();
  }
  EXPECT_GT(world.Position(ball).x, 1.0f);
  EXPECT_NEAR(world.Position(pusher).x, 1.0f, 1e-4f);
}

}  // namespace

// A kinematic body's velocity is what its last move between two steps makes it, however long
// it stood before and however it came to be kinematic there; standing still makes it zero.
TEST_F(PhysicsWorldTest, KinematicVelocityFollowsEveryMoveAfterStandingStill) {
  // The rows differ in how the body became kinematic and share the checks below, so a new way of
  // getting there needs just another row.
  struct Case {
    const char* name;
    // Makes a kinematic body at `at`; may step, move, remove or re-add bodies on the way.
    std::function<BodyHandle(PhysicsWorld&, glm::vec3 at)> make;
    // Moves it to `to` between two steps.
    std::function<void(PhysicsWorld&, BodyHandle, glm::vec3 to)> move;
  };
  const auto kinematic = [](PhysicsWorld& w, glm::vec3 at) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.shapes = {ShapeDesc::Box({0.5f, 0.5f, 0.5f})};
    d.position = at;
    return w.CreateBody(d);
  };
  const auto moveKinematic = [](PhysicsWorld& w, BodyHandle b, glm::vec3 to) {
    w.MoveKinematic(b, to, glm::identity<glm::quat>());
  };
  const Case cases[] = {
      {"moved as kinematic", kinematic, moveKinematic},
      {"placed while standing (a jump to a place is no motion)",
       [&](PhysicsWorld& w, glm::vec3 at) {
         const BodyHandle b = kinematic(w, at + glm::vec3(0.0f, 0.0f, 30.0f));
         for (int i = 0; i < 5; ++i) w.Step();
         // The body has stood 30 m away for five steps. If this placement counted as motion, the
         // speed would come out far above zero.
         w.SetPosition(b, at);
         return b;
       },
       moveKinematic},
      {"static made kinematic",
       [](PhysicsWorld& w, glm::vec3 at) {
         BodyDesc d;
         d.shapes = {ShapeDesc::Box({0.5f, 0.5f, 0.5f})};
         d.position = at;
         const BodyHandle b = w.CreateBody(d);
         w.Step();
         // The body was static for a step, so it has no earlier kinematic move to measure from.
         w.SetType(b, BodyType::Kinematic);
         return b;
       },
       moveKinematic},
      {"in the slot of a body removed while moving",
       [&](PhysicsWorld& w, glm::vec3 at) {
         const BodyHandle gone = kinematic(w, at + glm::vec3(5.0f, 0.0f, 0.0f));
         // This move is still pending when the body is removed. The next body may take over its
         // slot and must not inherit the target or the speed that came with it.
         w.MoveKinematic(gone, at + glm::vec3(6.0f, 0.0f, 0.0f), glm::identity<glm::quat>());
         w.RemoveBody(gone);
         return kinematic(w, at);
       },
       moveKinematic},
      {"switched off and on", [&](PhysicsWorld& w, glm::vec3 at) {
         const BodyHandle b = kinematic(w, at);
         w.Step();
         w.SetEnabled(b, false);
         // A step passes while the body is off, so its motion state has to be right again after a
         // gap.
         w.Step();
         w.SetEnabled(b, true);
         return b;
       },
       moveKinematic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    const glm::vec3 start(0.0f, 3.0f, 0.0f);
    const BodyHandle b = c.make(w, start);
    for (int i = 0; i < 5; ++i) w.Step();
    // Exact zero, not nearly zero: a standing body must carry no remainder of its setup.
    EXPECT_EQ(w.LinearVelocity(b), glm::vec3(0.0f));

    // 0.1 m in a step of 1/60 s is 6 m/s.
    c.move(w, b, start + glm::vec3(0.1f, 0.0f, 0.0f));
    w.Step();
    EXPECT_NEAR(w.LinearVelocity(b).x, 0.1f / kStep, 1e-2f);
    w.Step();
    EXPECT_EQ(w.LinearVelocity(b), glm::vec3(0.0f)) << "standing still after the move";

    for (int i = 0; i < 10; ++i) w.Step();
    // Measured from start, where x is already 0.1, so this move goes along z alone: x speed is 0
    // and z speed -0.2 * 60 = -12 m/s.
    c.move(w, b, start + glm::vec3(0.1f, 0.0f, -0.2f));
    w.Step();
    EXPECT_NEAR(w.LinearVelocity(b).x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.LinearVelocity(b).z, -0.2f / kStep, 1e-2f) << "moved again after standing long";
    w.Step();
    EXPECT_EQ(w.LinearVelocity(b), glm::vec3(0.0f));
  }
}

// Turning a standing kinematic body gives it the angular velocity of the turn for one step.
TEST_F(PhysicsWorldTest, KinematicTurnAfterStandingStillGivesItsAngularVelocity) {
  BodyDesc d;
  d.type = BodyType::Kinematic;
  d.shapes = {ShapeDesc::Box({0.5f, 0.5f, 2.0f})};
  const BodyHandle b = world.CreateBody(d);
  for (int i = 0; i < 5; ++i) world.Step();
  const float turn = 0.05f;  // radians about y in one step
  // The position stays at the origin, so only the turn contributes: 0.05 rad in 1/60 s is 3 rad/s.
  world.MoveKinematic(b, glm::vec3(0.0f), glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)));
  world.Step();
  EXPECT_NEAR(world.AngularVelocity(b).y, turn / kStep, 1e-2f);
  // With no new target the turn is over, and the angular velocity must fall back to zero instead
  // of lasting.
  world.Step();
  EXPECT_NEAR(glm::length(world.AngularVelocity(b)), 0.0f, 1e-3f);
}
