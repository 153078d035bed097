// Kinematic bodies that report everything they meet: contacts with static and other kinematic
// bodies, which by default never produce events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Has to equal the step the world advances by: moving 10 * kStep metres before one Step() is what
// makes the rammer's speed 10 m/s in the velocity check below.
constexpr float kStep = 1.0f / 60.0f;

int Count(const std::vector<ContactEvent>& events, ContactEventType type) {
  int n = 0;
  for (const ContactEvent& e : events) n += e.type == type;
  return n;
}

// Every row builds a fresh world, drives a kinematic body through one obstacle and compares event
// counts. Read together, the rows give the rule: a pair without a dynamic body reports when a
// kinematic side has the flag, whichever of the two that is, while layers and triggers keep their
// usual effect.
TEST(KinematicContactsTest, AKinematicRammerReportsStaticAndKinematicPairsOnlyWhenAsked) {
  Debug::SetEcho(false);
  struct Case {
    const char* name;
    bool reportAll;          // on the rammer
    BodyType other;          // what stands in its way
    bool otherReportsAll;
    int otherLayer;          // the rammer is on layer 0 and collides with layer 0 only
    bool otherTrigger;
    int enters;              // collision enters expected over the drive through
    int triggerEnters;
  };
  const Case cases[] = {
      {"reporting rammer into a static box", true, BodyType::Static, false, 0, false, 1, 0},
      {"reporting rammer into a kinematic box", true, BodyType::Kinematic, false, 0, false, 1, 0},
      {"rammer into a kinematic box that reports", false, BodyType::Kinematic, true, 0, false, 1, 0},
      {"plain rammer into a static box", false, BodyType::Static, false, 0, false, 0, 0},
      {"plain rammer into a kinematic box", false, BodyType::Kinematic, false, 0, false, 0, 0},
      {"reporting rammer, box on a layer it ignores", true, BodyType::Static, false, 3, false, 0, 0},
      {"reporting rammer into a static trigger", true, BodyType::Static, false, 0, true, 0, 1},
      {"a static box that reports meets nothing static", false, BodyType::Static, true, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc wall;
    wall.type = c.other;
    // Box takes half extents, so this one spans z 9 to 11. The rammer, half 2.3 long, overlaps it
    // while its centre is between z 6.7 and 13.3.
    wall.shapes = {ShapeDesc::Box({1.f, 1.f, 1.f})};
    wall.position = {0.f, 1.f, 10.f};
    wall.layer = c.otherLayer;
    wall.isTrigger = c.otherTrigger;
    wall.reportAllContacts = c.otherReportsAll;
    // Created before the rammer, so it has the lower id and comes out as side a of their events.
    const BodyHandle box = world.CreateBody(wall);
    // The floor fills y 0 to 1 and z 5 to 15, so it cuts into the wall. The plain rammer drives
    // through both, and the row still expects no enter: the flag on a static body does not open a
    // static-kinematic pair either.
    if (c.other == BodyType::Static && c.otherReportsAll) {
      // Two static bodies, one of them asking: still nothing to report between them.
      BodyDesc floor;
      floor.shapes = {ShapeDesc::Box({5.f, 0.5f, 5.f})};
      floor.position = {0.f, 0.5f, 10.f};
      world.CreateBody(floor);
    }

    BodyDesc ram;
    ram.type = BodyType::Kinematic;
    ram.shapes = {ShapeDesc::Box({1.3f, 0.8f, 2.3f})};
    ram.position = {0.f, 1.f, 0.f};
    // Bit 0 alone, so the box on layer 3 is filtered out even when the rammer reports all
    // contacts.
    ram.collisionMask = 1u;
    ram.reportAllContacts = c.reportAll;
    const BodyHandle rammer = world.CreateBody(ram);
    EXPECT_EQ(world.ReportsAllContacts(rammer), c.reportAll);

    // Drive 20 m at 10 m/s straight through the box.
    std::vector<ContactEvent> events;
    // Each step covers a sixth of a metre and the last lands on 20 m; min keeps float rounding
    // from carrying it past. The rammer's rear is then at 17.7, beyond the box's far face at 11,
    // so the exit has had time to come.
    for (int i = 1; i <= 120; ++i) {
      world.MoveKinematic(rammer, {0.f, 1.f, std::min(20.f, 10.f * kStep * float(i))},
                          glm::identity<glm::quat>());
      world.Step();
      for (ContactEvent& e : world.TakeEvents()) events.push_back(std::move(e));
    }
    EXPECT_EQ(Count(events, ContactEventType::CollisionEnter), c.enters);
    EXPECT_EQ(Count(events, ContactEventType::CollisionExit), c.enters) << "it drove out again";
    EXPECT_EQ(Count(events, ContactEventType::TriggerEnter), c.triggerEnters);
    // Neither side is pushed: the rammer went where it was sent and the box stayed.
    EXPECT_NEAR(world.Position(rammer).z, 20.f, 1e-4f);
    EXPECT_NEAR(world.Position(box).z, 10.f, 1e-4f);
    for (const ContactEvent& e : events) {
      if (e.type != ContactEventType::CollisionEnter) continue;
      EXPECT_EQ(e.a, box);
      EXPECT_EQ(e.b, rammer);
      EXPECT_FALSE(e.points.empty());
      // The velocity is a's minus b's: a resting box minus a rammer at +10 gives -10.
      EXPECT_NEAR(e.relativeVelocity.z, -10.f, 0.5f) << "the box seen from the rammer";
    }
  }
}

// Neither body is moved here, so the enter and the exit come from the flag alone.
TEST(KinematicContactsTest, SwitchingReportingOnFindsAPairAlreadyOverlapping) {
  Debug::SetEcho(false);
  PhysicsWorld world;
  BodyDesc parked;
  parked.shapes = {ShapeDesc::Box({1.f, 1.f, 1.f})};
  const BodyHandle car = world.CreateBody(parked);
  BodyDesc ram;
  ram.type = BodyType::Kinematic;
  ram.shapes = {ShapeDesc::Box({1.f, 1.f, 1.f})};
  ram.position = {0.5f, 0.f, 0.f};
  const BodyHandle rammer = world.CreateBody(ram);
  world.Step();
  EXPECT_TRUE(world.TakeEvents().empty());

  world.SetReportAllContacts(rammer, true);
  world.Step();
  const std::vector<ContactEvent> on = world.TakeEvents();
  EXPECT_EQ(Count(on, ContactEventType::CollisionEnter), 1);

  // Withdrawing the flag closes the open pair with an exit although the boxes still overlap, which
  // keeps enters and exits balanced for a listener.
  world.SetReportAllContacts(rammer, false);
  world.Step();
  EXPECT_EQ(Count(world.TakeEvents(), ContactEventType::CollisionExit), 1);
  EXPECT_TRUE(world.IsValid(car));
}

// A behaviour that writes down who it collided with.
class HitLog : public BehaviourOf<HitLog> {
public:
  // Names stay in the order the enters arrive, repeats included, so comparing the whole vector
  // checks both order and count.
  std::vector<std::string> hits;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c.gameObject->name()); }
};

class KinematicRigidbodyContactsTest : public test::WorldTest {};

TEST_F(KinematicRigidbodyContactsTest, BothSidesHearAKinematicRigidbodyDrivenByItsTransform) {
  GameObject* parked = world->Create("parked car");  // a collider alone: static
  parked->transform()->setPosition({0.f, 0.7f, 12.f});
  parked->AddComponent<BoxCollider>()->size = {2.f, 1.4f, 4.f};
  auto* parkedLog = parked->AddComponent<HitLog>();

  GameObject* traffic = world->Create("traffic car");  // a kinematic body on its own route
  traffic->transform()->setPosition({0.f, 0.7f, 24.f});
  traffic->AddComponent<BoxCollider>()->size = {2.f, 1.4f, 4.f};
  traffic->AddComponent<Rigidbody>()->isKinematic = true;

  GameObject* truck = world->Create("truck");
  truck->transform()->setPosition({0.f, 0.8f, 0.f});
  truck->AddComponent<BoxCollider>()->size = {2.6f, 1.6f, 4.6f};
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* truckLog = truck->AddComponent<HitLog>();

  auto drive = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      truck->transform()->setPosition(truck->transform()->position() + Vec3(0.f, 0.f, 0.2f));
      traffic->transform()->setPosition(traffic->transform()->position() + Vec3(0.f, 0.f, 0.01f));
      Run(1);
    }
  };
  // After 90 frames of 0.2 m the truck is at z 18, its rear at 15.7 and past the parked car's end
  // at 14. Its nose at 20.3 is still short of the traffic car, whose rear has crept to 22.9.
  drive(90);  // through the parked car and clear of it, not yet reporting
  EXPECT_TRUE(truckLog->hits.empty());
  rb->reportAllContacts = true;  // tuning: read at the next step
  // The truck ends at 30 and the traffic car at 25.5, so the truck's rear at 27.7 has just cleared
  // the other's nose at 27.5.
  drive(60);  // on through the traffic car
  EXPECT_EQ(truckLog->hits, std::vector<std::string>{"traffic car"});
  EXPECT_TRUE(parkedLog->hits.empty()) << "passed before the truck reported";

  truck->transform()->setPosition({0.f, 0.8f, 0.f});
  // Ends at z 10 with the nose at 12.3, inside the parked car, which begins at 10. The jump back
  // to the start adds no hit for the cars it skips over.
  drive(50);
  EXPECT_EQ(truckLog->hits, (std::vector<std::string>{"traffic car", "parked car"}));
  EXPECT_EQ(parkedLog->hits, std::vector<std::string>{"truck"});
  EXPECT_NEAR(parked->transform()->position().z, 12.f, 1e-4f) << "a static car is never pushed";
}

}  // namespace
