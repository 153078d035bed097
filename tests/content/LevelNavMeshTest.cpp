// The level's navmesh is a function of its static geometry alone: whatever the frame times before
// the first enemy asks for it (a window's first frames are short, then one may stall), the same
// solids go in, the same key files it and the same polygons come out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavigationModule.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class LevelNavMeshTest : public test::GameSceneTest {
protected:
  // Kept in memory, as the game keeps it: the first start builds, the others are filed under
  // their key, which is what must not change.
  LevelNavMeshTest() { NavMeshCache::Enable(""); }
  ~LevelNavMeshTest() override { NavMeshCache::Disable(); }
  struct Built {
    uint64_t key = 0;
    int polygons = 0;
    int frame = 0;  ///< the frame that built it
  };
  // Loads level 1 and steps it with `steps` (repeating the last one) until its navmesh is built.
  Built PlayLevelOne(const std::vector<float>& steps) {
    Preferences* p = Preferences::Instance();
    p->SetGameMode(2);
    p->SetLevel(1);
    p->SetItemselected(1);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    EXPECT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    NavigationModule* nav = NavigationModule::Of(world.get());
    Built b;
    for (size_t i = 0; i < 600 && !nav->mesh().IsBuilt(); ++i, ++b.frame) world->Step(steps[std::min(i, steps.size() - 1)]);
    EXPECT_TRUE(nav->mesh().IsBuilt());
    b.key = nav->geometryKey();
    b.polygons = nav->mesh().PolygonCount();
    return b;
  }
};

TEST_F(LevelNavMeshTest, FrameTimesBeforeTheBuildDoNotChangeTheMesh) {
  const Built steady = PlayLevelOne({1.f / 60.f});
  // A window's start: a first frame of a few milliseconds, more short ones, then a stall that the
  // window clamps to a tenth of a second.
  const Built window = PlayLevelOne({0.004f, 0.003f, 0.005f, 0.1f, 0.03f});
  const Built slow = PlayLevelOne({0.1f});
  EXPECT_GT(steady.polygons, 1000);
  EXPECT_NE(steady.key, 0u);
  for (const Built& b : {window, slow}) {
    EXPECT_EQ(b.key, steady.key) << "built at frame " << b.frame << " from other solids than at frame " << steady.frame;
    EXPECT_EQ(b.polygons, steady.polygons);
  }
  for (const LogEntry& e : Debug::Record()) EXPECT_EQ(e.text.find("moved before the navmesh was built"), std::string::npos) << e.text;
}

}  // namespace
