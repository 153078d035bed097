// Which of a frame's meshes stand still long enough to be drawn once and kept, and which areas
// of the kept picture a change leaves stale.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/StaticMeshTracker.h"

namespace {

using sf::MeshInstance;
using sf::desktop::GroundArea;
using sf::desktop::StaticMeshTracker;

MeshInstance At(uint64_t id, float x, float z) {
  MeshInstance m;
  m.id = id;
  m.world = glm::translate(glm::mat4(1.f), glm::vec3(x, 0.f, z));
  return m;
}

// A unit square around the instance's position.
GroundArea Square(const MeshInstance& m) {
  const glm::vec2 c(m.world[3].x, m.world[3].z);
  return {c - 0.5f, c + 0.5f};
}

struct Frames {
  StaticMeshTracker tracker;
  const StaticMeshTracker::Changes& Frame(const std::vector<MeshInstance>& meshes) {
    return tracker.Update(meshes, Square);
  }
  std::vector<bool> Kept(size_t n) const {
    std::vector<bool> kept;
    for (size_t i = 0; i < n; ++i) kept.push_back(tracker.Kept(i) != nullptr);
    return kept;
  }
};

bool Holds(const std::vector<GroundArea>& areas, glm::vec2 point) {
  for (const GroundArea& a : areas)
    if (point.x >= a.lo.x && point.x <= a.hi.x && point.y >= a.lo.y && point.y <= a.hi.y) return true;
  return false;
}

TEST(StaticMeshTrackerTest, FirstFrameKeepsEveryoneThatCanBeFollowedAndChangesLeaveTheirOldPlace) {
  Frames run;
  // Two buildings, a mesh without identity and two instances claiming one id.
  std::vector<MeshInstance> frame = {At(1, 0.f, 0.f), At(2, 10.f, 0.f), At(0, 20.f, 0.f), At(7, 30.f, 0.f),
                                     At(7, 40.f, 0.f)};
  const auto& first = run.Frame(frame);
  EXPECT_TRUE(first.newLayout);
  EXPECT_EQ(run.Kept(5), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(run.tracker.KeptCount(), 2u);

  // The same frame again changes nothing; the same meshes in another order neither.
  EXPECT_TRUE(run.Frame(frame).areas.empty());
  std::swap(frame[0], frame[1]);
  const auto& reordered = run.Frame(frame);
  EXPECT_FALSE(reordered.newLayout);
  EXPECT_TRUE(reordered.areas.empty());
  EXPECT_EQ(run.Kept(5), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(run.tracker.Kept(0)->lo, glm::vec2(9.5f, -0.5f)) << "building 2's area follows it";

  // Building 1 (now second) moves: its old place is stale, and it is drawn afresh from then on,
  // however long it stands still again.
  frame[1] = At(1, 0.f, 5.f);
  const auto& moved = run.Frame(frame);
  ASSERT_EQ(moved.areas.size(), 1u);
  EXPECT_TRUE(Holds(moved.areas, {0.f, 0.f}));
  for (int i = 0; i < StaticMeshTracker::kSettleFrames * 2; ++i) run.Frame(frame);
  EXPECT_EQ(run.Kept(5), (std::vector<bool>{true, false, false, false, false}));

  // A colour change is a change too.
  frame[0].colour = {1.f, 0.f, 0.f, 1.f};
  EXPECT_TRUE(Holds(run.Frame(frame).areas, {10.f, 0.f}));
  EXPECT_EQ(run.tracker.KeptCount(), 0u);
}

TEST(StaticMeshTrackerTest, AMeshArrivingLaterIsKeptOnlyOnceItHasStoodStill) {
  Frames run;
  std::vector<MeshInstance> frame = {At(1, 0.f, 0.f)};
  run.Frame(frame);
  frame.push_back(At(2, 8.f, 8.f));  // a pickup dropped
  frame.push_back(At(3, 0.f, 0.f));  // a shot, moving every frame
  for (int i = 0; i < StaticMeshTracker::kSettleFrames; ++i) {
    frame[2] = At(3, static_cast<float>(i), 0.f);
    const auto& changes = run.Frame(frame);
    EXPECT_TRUE(changes.areas.empty()) << "frame " << i;
    EXPECT_EQ(run.Kept(3), (std::vector<bool>{true, false, false})) << "frame " << i;
  }
  frame[2] = At(3, 99.f, 0.f);
  const auto& settled = run.Frame(frame);
  ASSERT_EQ(settled.areas.size(), 1u);
  EXPECT_TRUE(Holds(settled.areas, {8.f, 8.f})) << "the pickup joins the kept picture";
  EXPECT_EQ(run.Kept(3), (std::vector<bool>{true, true, false}));

  // Picked up: its place is stale.
  const auto& gone = run.Frame({frame[0], frame[2]});
  ASSERT_EQ(gone.areas.size(), 1u);
  EXPECT_TRUE(Holds(gone.areas, {8.f, 8.f}));
  EXPECT_EQ(run.tracker.KeptCount(), 1u);
}

TEST(StaticMeshTrackerTest, ANewSceneStartsAfresh) {
  Frames run;
  run.Frame({At(1, 0.f, 0.f), At(2, 1.f, 0.f)});
  const auto& next = run.Frame({At(3, 0.f, 0.f), At(4, 1.f, 0.f), At(5, 2.f, 0.f)});
  EXPECT_TRUE(next.newLayout);
  EXPECT_TRUE(next.areas.empty());
  EXPECT_EQ(run.tracker.KeptCount(), 3u);
  // An empty frame (a loading screen) in between: the scene after it starts afresh as well.
  run.Frame({});
  EXPECT_EQ(run.tracker.KeptCount(), 0u);
  EXPECT_TRUE(run.Frame({At(6, 0.f, 0.f)}).newLayout);
  EXPECT_EQ(run.tracker.KeptCount(), 1u);
}

}  // namespace
