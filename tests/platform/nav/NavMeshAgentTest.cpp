#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Gives its agent the same destination every frame, the way a patrol does.
class Chaser : public BehaviourOf<Chaser> {
public:
  Vec3 goal{0.f};
  bool chasing = true;
  void Update() override {
    if (chasing) gameObject()->GetComponent<NavMeshAgent>()->SetDestination(goal);
  }
};

class NavMeshAgentTest : public test::WorldTest {
protected:
  void SetUp() override {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    wall = Box("wall", {0, 1.5f, 0}, {1, 3, 10});  // x in [-0.5, 0.5], z in [-5, 5]
  }
  GameObject* Box(const std::string& name, Vec3 pos, Vec3 size) {
    GameObject* o = world->Create(name);
    o->transform()->setPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  GameObject* Walker(Vec3 pos, Vec3 goal) {
    GameObject* o = world->Create("walker");
    o->transform()->setPosition(pos);
    o->AddComponent<CapsuleCollider>()->center = {0, 1, 0};  // its own body is not ground
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    o->AddComponent<Chaser>()->goal = goal;
    return o;
  }
  static bool InWall(Vec3 p) { return std::abs(p.x) < 0.5f + 0.4f && std::abs(p.z) < 5.f + 0.4f; }

  GameObject* wall = nullptr;
};

TEST_F(NavMeshAgentTest, WalksItsObjectAroundTheWallToTheDestination) {
  GameObject* w = Walker({-5, 0, 0}, {5, 0, 0});
  auto* agent = w->GetComponent<NavMeshAgent>();
  for (int i = 0; i < 60 * 15; ++i) {
    Run(1);
    const Vec3 p = w->transform()->position();
    ASSERT_FALSE(InWall(p)) << "frame " << i;
    ASSERT_NEAR(p.y, 0.f, 0.3f) << "frame " << i;
  }
  EXPECT_TRUE(Debug::Contains("navmesh built"));
  EXPECT_LE(glm::length(w->transform()->position() - Vec3(5, 0, 0)), 0.55f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_LE(agent->remainingDistance(), 0.55f);
  EXPECT_TRUE(agent->isOnNavMesh());
  // Facing the way it last walked (+x after rounding the wall).
  EXPECT_GT(w->transform()->forward().x, 0.5f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsObjectStillAndResumesOnANewOrder) {
  GameObject* w = Walker({-8, 0, 8}, {8, 0, 8});
  auto* agent = w->GetComponent<NavMeshAgent>();
  Run(60);
  w->GetComponent<Chaser>()->chasing = false;
  agent->setIsStopped(true);
  agent->ResetPath();
  Run(60);
  const Vec3 held = w->transform()->position();
  Run(60);
  EXPECT_LT(glm::length(w->transform()->position() - held), 0.01f);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_GT(held.x, -7.f);
  EXPECT_LT(held.x, 7.f);

  w->GetComponent<Chaser>()->chasing = true;  // the patrol gives the next order
  Run(60 * 8);
  EXPECT_LE(glm::length(w->transform()->position() - Vec3(8, 0, 8)), 0.55f);
}

TEST_F(NavMeshAgentTest, PausedTimeHoldsAgentsAndCodeCanPlaceThem) {
  GameObject* w = Walker({-8, 0, -8}, {8, 0, -8});
  Run(30);
  Time::setTimeScale(0.f);
  const Vec3 held = w->transform()->position();
  Run(60);
  EXPECT_EQ(w->transform()->position(), held);
  Time::setTimeScale(1.f);

  w->GetComponent<Chaser>()->chasing = false;
  w->transform()->setPosition({10, 0, 10});  // a spawner puts it elsewhere
  Run(2);
  EXPECT_NEAR(w->transform()->position().x, 10.f, 0.05f);
  EXPECT_NEAR(w->transform()->position().z, 10.f, 0.05f);
  EXPECT_FALSE(w->GetComponent<NavMeshAgent>()->hasPath());
}

TEST_F(NavMeshAgentTest, ContentSwitchedOnBeforeTheFirstOrderIsPartOfTheMesh) {
  // A second wall that the level switches on at start, closing the gap at z > 5.
  GameObject* gate = Box("gate", {0, 1.5f, 12}, {1, 3, 14});
  gate->SetActive(false);
  Run(1);
  gate->SetActive(true);
  GameObject* w = Walker({-5, 0, 0}, {5, 0, 0});
  Run(60 * 15);
  // Blocked above, it must have gone round the bottom end of the first wall.
  EXPECT_LE(glm::length(w->transform()->position() - Vec3(5, 0, 0)), 0.55f);
  NavPath path = NavigationModule::Of(world.get())->mesh().FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  for (const Vec3& c : path.corners) EXPECT_LT(c.z, 5.f);

  // With both walls switched off, a requested build gives the straight way.
  gate->SetActive(false);
  wall->SetActive(false);
  NavigationModule::Of(world.get())->RequestBuild();
  NavigationModule::Of(world.get())->EnsureBuilt();
  path = NavigationModule::Of(world.get())->mesh().FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
}

}  // namespace
