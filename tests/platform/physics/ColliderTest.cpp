/*
 * Checks what colliders report and how changes to their objects reach the physics world. Listeners
 * write each contact moment as a line of text into one log shared by the fixture, and tests count
 * exact lines after running some frames. Edits to transforms, fields, layers or components are
 * followed by a frame before anything is checked, since that is when they take effect.
 */
#include <string>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Writes down every contact moment it hears, with the other object's name.
class ContactLog : public BehaviourOf<ContactLog> {
public:
  std::vector<std::string>* log = nullptr;
  // Builds entries such as "zone:enter:ball": the hearer, the moment, then the other object. A
  // null collider is written as "?", and nothing is recorded until a log has been set.
  void Note(const std::string& what, Collider* other) {
    if (log) log->push_back(name() + ":" + what + ":" + (other ? other->name() : "?"));
  }
  void OnTriggerEnter(Collider* other) override { Note("enter", other); }
  void OnTriggerStay(Collider* other) override { Note("stay", other); }
  void OnTriggerExit(Collider* other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", c.collider);
    // Kept so that a test can inspect the details after the run; a later hit overwrites it.
    last = c;
  }
  Collision last;
};

class ColliderTest : public test::WorldTest {
protected:
  GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  GameObject* Ball(const std::string& name, Vec3 pos, bool gravity = true) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    o->AddComponent<Rigidbody>()->useGravity = gravity;
    return o;
  }
  // Every listener writes to the same log, so the hearer's name at the front of an entry is what
  // tells the two sides of a contact apart.
  ContactLog* Listen(GameObject* o) {
    auto* l = o->AddComponent<ContactLog>();
    l->log = &log;
    return l;
  }
  // Matches whole entries only, so the text must be spelled exactly as Note builds it.
  int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
  PhysicsWorld& physics() { return PhysicsModule::Of(world.get())->physics(); }

  std::vector<std::string> log;
};

TEST_F(ColliderTest, TriggerMomentsReachBothObjectsEveryStepUntilTheVisitorLeaves) {
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* ball = Ball("ball", {-3, 0, 0}, false);
  Listen(zone);
  Listen(ball);
  ball->GetComponent<Rigidbody>()->setVelocity({6, 0, 0});  // crosses the 3 m of overlap in 30 steps
  Run(60);
  EXPECT_EQ(Count("zone:enter:ball"), 1);
  EXPECT_EQ(Count("ball:enter:zone"), 1);
  EXPECT_EQ(Count("zone:exit:ball"), 1);
  EXPECT_EQ(Count("ball:exit:zone"), 1);
  // Overlap lasts from x = -1.5 to 1.5 (half the zone plus the ball's radius). The tolerance
  // covers the steps at either end, where enter and exit are reported.
  EXPECT_NEAR(Count("zone:stay:ball"), 30, 3);
  EXPECT_EQ(Count("zone:stay:ball"), Count("ball:stay:zone"));
  EXPECT_EQ(Count("ball:hit:zone"), 0);  // a trigger never collides
  EXPECT_GT(ball->transform()->position().x, 2.f);
}

TEST_F(ColliderTest, TriggerExitReachesTheSurvivorWhenTheOtherSideGoesAway) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  Listen(zone);
  GameObject* a = Ball("a", {0, 0, 0}, false);
  GameObject* b = Ball("b", {1.5f, 0, 0}, false);
  Listen(a);
  Run(2);
  ASSERT_EQ(Count("zone:enter:a"), 1);
  ASSERT_EQ(Count("zone:enter:b"), 1);

  Destroy(a);
  Run(1);
  EXPECT_EQ(Count("zone:exit:a"), 1);
  EXPECT_EQ(Count("a:exit:zone"), 0);  // the removed side hears nothing more

  // Switching the object off counts as leaving, just as destroying it did for the first ball.
  b->SetActive(false);
  Run(1);
  EXPECT_EQ(Count("zone:exit:b"), 1);
  // Emptied so that the silence is checked on its own, and so that the counts below start again
  // from zero.
  log.clear();
  Run(5);
  EXPECT_TRUE(log.empty());

  b->SetActive(true);
  Run(1);
  EXPECT_EQ(Count("zone:enter:b"), 1);
  // Only the collider is disabled here; the object stays active, and the zone must still hear an
  // exit.
  b->GetComponent<SphereCollider>()->setEnabled(false);
  Run(1);
  EXPECT_EQ(Count("zone:exit:b"), 1);
}

TEST_F(ColliderTest, CollisionEnterTellsEachSideAboutTheOther) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = Ball("ball", {0, 3, 0});
  Listen(ground);
  ContactLog* heard = Listen(ball);
  Run(90);
  // The ball lands after about 43 steps and then rests, so a count of one also shows that lasting
  // contact is not reported as a new hit.
  EXPECT_EQ(Count("ball:hit:ground"), 1);
  EXPECT_EQ(Count("ground:hit:ball"), 1);
  const Collision& c = heard->last;
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.transform, ground->transform());
  // The ground has a collider but no Rigidbody, so there is none to report.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_GT(c.contacts[0].normal.y, 0.9f);     // from the ground toward the ball
  // Measured as the other side's velocity minus the ball's own: a 2.5 m fall ends at about 7 m/s
  // downward, which gives roughly +7 here.
  EXPECT_GT(c.relativeVelocity.y, 6.f);        // the ground comes up at the falling ball
  EXPECT_EQ(c.contacts[0].thisCollider, ball->GetComponent<Collider>());
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);  // the transform follows the body
}

TEST_F(ColliderTest, IgnoredCollidersPassThroughEachOther) {
  GameObject* wall = Box("wall", {0, 0, 0}, {1, 4, 4});
  GameObject* shot = Ball("shot", {-3, 0, 0}, false);
  // A second ball without the exemption shows that the wall still blocks others; at z = 1 it is
  // well within the wall's 4 m width.
  GameObject* stopped = Ball("stopped", {-3, 0, 1}, false);
  Listen(shot);
  Physics::IgnoreCollision(shot->GetComponent<Collider>(), wall->GetComponent<Collider>());
  // Asked with the two colliders swapped, because the exemption belongs to the pair and not to an
  // order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(wall->GetComponent<Collider>(), shot->GetComponent<Collider>()));
  shot->GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  stopped->GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  Run(60);
  EXPECT_GT(shot->transform()->position().x, 3.f);
  // The wall's face is at x = -0.5, so a ball of radius 0.5 stops with its centre near -1.
  EXPECT_LT(stopped->transform()->position().x, -0.9f);
  EXPECT_EQ(Count("shot:hit:wall"), 0);
}

TEST_F(ColliderTest, ColliderMovedByCodeReportsTheTriggersItEnters) {
  // A waypoint follower: no rigid body, moved along x by its transform every frame.
  GameObject* point = Box("point", {3, 0, 0}, {1, 1, 1}, true);
  GameObject* walker = Box("walker", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Listen(walker);
  for (int i = 0; i < 60; ++i) {
    // Placed before the frame runs, so each step sees the new position. The walk ends at x = 5.9
    // and overlaps the point from about 2.25 to 3.75, which gives one enter and one exit.
    walker->transform()->setPosition({0.1f * float(i), 0, 0});
    Run(1);
  }
  EXPECT_EQ(Count("walker:enter:point"), 1);
  EXPECT_EQ(Count("walker:exit:point"), 1);
  (void)point;
}

TEST_F(ColliderTest, ChangedFieldsAndLayersTakeEffectAtTheNextStep) {
  GameObject* box = Box("box", {0, 0, 0}, {1, 1, 1});
  Run(1);
  // The sphere reaches back to x = 1.5 while the box ends at 0.5, so nothing is found until the
  // box is widened.
  EXPECT_EQ(Physics::OverlapSphere({2.5f, 0, 0}, 1.f).size(), 0u);
  box->GetComponent<BoxCollider>()->size = {4, 1, 1};  // now reaches x = 2
  Run(1);
  EXPECT_EQ(Physics::OverlapSphere({2.5f, 0, 0}, 1.f).size(), 1u);
  box->setLayer(LayerMask::NameToLayer("Enemy"));
  Run(1);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask({"Player"})).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask({"Enemy"})).size(), 1u);
  // The half depth of 0.5 becomes 1.5, which is where the sphere around z = 2.5 begins.
  box->transform()->setLocalScale({1, 1, 3});  // scale grows the shape too
  Run(1);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 2.5f}, 1.f).size(), 1u);
}

TEST_F(ColliderTest, RemovedObjectsLeaveNothingPhysicalBehind) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = Ball("ball", {0, 3, 0});
  GameObject* zone = Box("zone", {5, 0, 0}, {2, 2, 2}, true);
  Run(2);
  // One body for each object: the ball's collider and its Rigidbody share a single one.
  EXPECT_EQ(physics().BodyCount(), 3);
  Destroy(ball);
  // Only the component is destroyed and its object lives on, yet its body must go as well.
  Destroy(zone->GetComponent<BoxCollider>());
  Run(1);
  EXPECT_EQ(physics().BodyCount(), 1);
  // The sphere reaches down to y = 1, the height of the zone's former top, and stays clear of the
  // ground that is still there.
  EXPECT_TRUE(Physics::OverlapSphere({5, 2, 0}, 1.f).empty());
  Destroy(ground);
  Run(1);
  EXPECT_EQ(physics().BodyCount(), 0);
}

}  // namespace
