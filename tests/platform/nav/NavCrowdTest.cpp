#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

using namespace sf;

namespace {

constexpr float kDt = 1.0f / 60.0f;

NavMeshSource FloorWithWall() {
  NavMeshSource src;
  src.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
  src.AddBox({0, 1.5f, 0}, {0.5f, 1.5f, 5});  // wall x in [-0.5, 0.5], z in [-5, 5]
  return src;
}

bool InsideWall(glm::vec3 p, float margin) {
  return std::abs(p.x) < 0.5f + margin && std::abs(p.z) < 5.0f + margin;
}

class NavCrowdTest : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    ASSERT_TRUE(mesh.Build(FloorWithWall()));
  }

  void Run(NavCrowd& crowd, float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) crowd.Update(kDt);
  }

  NavMesh mesh;
};

TEST_F(NavCrowdTest, AgentWalksAroundTheWallStaysOnTheMeshAndStopsWithinStoppingDistance) {
  NavCrowd crowd(mesh);
  NavAgentParams p;
  p.stoppingDistance = 1.0f;
  const NavAgentHandle agent = crowd.AddAgent({-5, 0.5f, 0}, p);
  ASSERT_TRUE(crowd.IsOnNavMesh(agent));
  EXPECT_NEAR(crowd.Position(agent).y, 0.0f, 0.3f);  // placed onto the floor
  const glm::vec3 goal(5, 0, 0);
  ASSERT_TRUE(crowd.SetDestination(agent, goal));
  EXPECT_TRUE(crowd.PathPending(agent));
  EXPECT_FALSE(crowd.HasPath(agent));

  float maxSpeed = 0.0f;
  for (int i = 0; i < 60 * 20; ++i) {
    crowd.Update(kDt);
    const glm::vec3 pos = crowd.Position(agent);
    ASSERT_FALSE(InsideWall(pos, p.radius - 0.1f)) << "frame " << i;
    const auto onMesh = mesh.NearestPoint(pos, 0.5f);
    ASSERT_TRUE(onMesh) << "frame " << i;
    ASSERT_LT(std::hypot(onMesh->x - pos.x, onMesh->z - pos.z), 0.01f) << "frame " << i;
    maxSpeed = std::max(maxSpeed, glm::length(crowd.Velocity(agent)));
  }
  EXPECT_FALSE(crowd.PathPending(agent));
  EXPECT_TRUE(crowd.HasPath(agent));
  const float left = glm::length(crowd.Position(agent) - goal);
  EXPECT_LE(left, p.stoppingDistance + 0.05f);
  EXPECT_GT(left, 0.8f);  // it stopped short, as told, instead of walking onto the point
  EXPECT_LE(crowd.RemainingDistance(agent), p.stoppingDistance + 0.05f);
  EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.05f);
  EXPECT_LE(maxSpeed, p.speed + 1e-3f);
  EXPECT_GT(maxSpeed, p.speed * 0.8f);
}

// The stopping distance counts along the path, not as the crow flies: an agent just across the
// wall from its destination walks round the wall and stops when the path left is that short;
// one that starts within the distance stays put.
TEST_F(NavCrowdTest, StoppingDistanceIsMeasuredAlongThePath) {
  struct Case {
    glm::vec3 from, to;
    float stop;
    bool walks;
  };
  const Case cases[] = {
      {{-1.5f, 0, 0}, {1.5f, 0, 0}, 4.0f, true},   // 3 m apart through the wall, 11 m round it
      {{-15, 0, 10}, {5, 0, 10}, 2.5f, true},      // open floor
      {{-8, 0, 8}, {-7.5f, 0, 8.5f}, 1.0f, false},  // already close enough
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stop);
    NavCrowd crowd(mesh);
    NavAgentParams p;
    p.stoppingDistance = k.stop;
    const NavAgentHandle agent = crowd.AddAgent(k.from, p);
    ASSERT_TRUE(crowd.SetDestination(agent, k.to));
    float path = 0.0f;    // the whole path, metres, once it is found
    float walked = 0.0f;  // along the way the agent went
    for (int i = 0; i < 60 * 12; ++i) {
      const glm::vec3 before = crowd.Position(agent);
      crowd.Update(kDt);
      walked += glm::length(crowd.Position(agent) - before);
      if (path == 0.0f && crowd.HasPath(agent)) path = crowd.RemainingDistance(agent) + walked;
    }
    if (k.walks) {
      EXPECT_GT(path, k.stop + 2.0f);
      EXPECT_GE(walked, path - k.stop - 0.05f);
      EXPECT_LT(walked, path - k.stop * 0.8f);  // stopped short, as told
    } else {
      EXPECT_LT(walked, 0.05f);
    }
    EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.05f);
  }
}

TEST_F(NavCrowdTest, StoppedAgentHoldsStillKeepsItsPathAndResumes) {
  NavCrowd crowd(mesh);
  const NavAgentHandle agent = crowd.AddAgent({-8, 0, 8});
  ASSERT_TRUE(crowd.SetDestination(agent, {8, 0, 8}));
  Run(crowd, 1.0f);
  const float before = crowd.Position(agent).x;
  EXPECT_GT(before, -7.0f);

  crowd.SetStopped(agent, true);
  EXPECT_TRUE(crowd.IsStopped(agent));
  Run(crowd, 1.0f);  // brakes within this second (3.5 m/s at 8 m/s²)
  const glm::vec3 held = crowd.Position(agent);
  Run(crowd, 2.0f);
  EXPECT_LT(glm::length(crowd.Position(agent) - held), 0.01f);
  EXPECT_LT(glm::length(crowd.Velocity(agent)), 0.01f);
  EXPECT_TRUE(crowd.HasPath(agent));

  crowd.SetStopped(agent, false);
  Run(crowd, 8.0f);
  EXPECT_LT(glm::length(crowd.Position(agent) - glm::vec3(8, 0, 8)), 0.3f);
}

TEST_F(NavCrowdTest, ResetPathDropsTheOrderAndANewDestinationResumesAStoppedAgent) {
  NavCrowd crowd(mesh);
  const NavAgentHandle agent = crowd.AddAgent({-8, 0, -8});
  crowd.SetDestination(agent, {8, 0, -8});
  Run(crowd, 1.0f);
  crowd.SetStopped(agent, true);
  crowd.ResetPath(agent);
  EXPECT_FALSE(crowd.HasPath(agent));
  EXPECT_FALSE(crowd.PathPending(agent));
  EXPECT_EQ(crowd.RemainingDistance(agent), 0.0f);
  Run(crowd, 1.0f);
  const glm::vec3 held = crowd.Position(agent);
  Run(crowd, 1.0f);
  EXPECT_LT(glm::length(crowd.Position(agent) - held), 0.01f);

  // Patrol-style: the next order gets it walking again.
  ASSERT_TRUE(crowd.SetDestination(agent, {-8, 0, 8}));
  EXPECT_FALSE(crowd.IsStopped(agent));
  Run(crowd, 8.0f);
  EXPECT_LT(glm::length(crowd.Position(agent) - glm::vec3(-8, 0, 8)), 0.3f);
  // Facing the way it walked (+z), within its turn rate.
  const glm::vec3 forward = crowd.Rotation(agent) * glm::vec3(0, 0, 1);
  EXPECT_GT(forward.z, 0.9f);
}

TEST_F(NavCrowdTest, TurnsNoFasterThanItsAngularSpeed) {
  NavCrowd crowd(mesh);
  NavAgentParams p;
  p.angularSpeed = 90.0f;
  const NavAgentHandle agent = crowd.AddAgent({-8, 0, 8}, p);  // faces +z
  crowd.SetDestination(agent, {8, 0, 8});                     // walks along +x
  glm::quat last = crowd.Rotation(agent);
  for (int i = 0; i < 120; ++i) {
    crowd.Update(kDt);
    const glm::quat now = crowd.Rotation(agent);
    const float turned = glm::degrees(glm::angle(now * glm::inverse(last)));
    ASSERT_LE(std::min(turned, 360.0f - turned), 90.0f * kDt + 0.01f);
    last = now;
  }
  const glm::vec3 forward = crowd.Rotation(agent) * glm::vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0.95f);
}

TEST_F(NavCrowdTest, AgentsWaitForAMeshAndFollowItsRebuild) {
  NavMesh later;
  NavCrowd crowd(later);
  const NavAgentHandle agent = crowd.AddAgent({-5, 0, 0});
  EXPECT_FALSE(crowd.IsOnNavMesh(agent));
  EXPECT_FALSE(crowd.SetDestination(agent, {5, 0, 0}));  // remembered for when it can walk
  EXPECT_TRUE(crowd.PathPending(agent));
  Run(crowd, 0.5f);
  EXPECT_EQ(crowd.Position(agent), glm::vec3(-5, 0, 0));

  ASSERT_TRUE(later.Build(FloorWithWall()));
  Run(crowd, 12.0f);
  EXPECT_TRUE(crowd.IsOnNavMesh(agent));
  EXPECT_LT(glm::length(crowd.Position(agent) - glm::vec3(5, 0, 0)), 0.3f);

  // Rebuilt without the wall, the agent is put back where it was and walks straight.
  NavMeshSource open;
  open.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
  ASSERT_TRUE(later.Build(open));
  ASSERT_TRUE(crowd.SetDestination(agent, {-5, 0, 0}));
  EXPECT_NEAR(crowd.Position(agent).x, 5.0f, 0.3f);
  Run(crowd, 0.2f);
  EXPECT_NEAR(crowd.RemainingDistance(agent), glm::length(crowd.Position(agent) - glm::vec3(-5, 0, 0)),
              0.05f);
}

TEST_F(NavCrowdTest, AFullCrowdMakesRoomAndEveryAgentWalks) {
  NavCrowd crowd(mesh, 4);  // room for four at first
  std::vector<NavAgentHandle> agents;
  for (int i = 0; i < 10; ++i) {
    agents.push_back(crowd.AddAgent({-10, 0, -15.0f + 3.0f * float(i)}));
    if (i == 6) Run(crowd, 1.0f);  // a few join a crowd already under way
    ASSERT_TRUE(crowd.SetDestination(agents.back(), {10, 0, -15.0f + 3.0f * float(i)}));
  }
  Run(crowd, 14.0f);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(crowd.IsOnNavMesh(agents[size_t(i)]));
    EXPECT_LT(glm::length(crowd.Position(agents[size_t(i)]) - glm::vec3(10, 0, -15.0f + 3.0f * float(i))), 0.5f);
  }
  EXPECT_EQ(Debug::Count("stand still"), 0);
}

TEST_F(NavCrowdTest, SameOrdersGiveTheSameRunAndRemovedAgentsReadInvalid) {
  auto run = [&] {
    NavCrowd crowd(mesh);
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < 6; ++i) {
      agents.push_back(crowd.AddAgent({-8.0f + float(i) * 0.7f, 0, -2.0f + float(i)}));
      crowd.SetDestination(agents.back(), {8.0f - float(i), 0, 2.0f});
    }
    Run(crowd, 3.0f);
    std::vector<glm::vec3> out;
    for (NavAgentHandle a : agents) out.push_back(crowd.Position(a));
    crowd.RemoveAgent(agents[0]);
    EXPECT_FALSE(crowd.IsValid(agents[0]));
    EXPECT_EQ(crowd.AgentCount(), 5);
    const NavAgentHandle reused = crowd.AddAgent({0, 0, 10});
    EXPECT_EQ(reused.id, agents[0].id);
    EXPECT_FALSE(crowd.IsValid(agents[0]));
    crowd.SetDestination(agents[0], {0, 0, 0});  // stale: no effect, no crash
    return out;
  };
  const auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

}  // namespace
