/*
 * Checks that a scene change shows a loading screen for a minimum time, reports its progress, and
 * then replaces the running scene. The suite registers a tiny target scene whose one object proves
 * the arrival. Tests ask for a load, step time in tenths of a second, and look at the screen, the
 * active scene's name and the objects present. A refused or unknown request must leave the current
 * scene alone.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class SceneLoaderTest : public test::WorldTest {
protected:
  // Build indexes name scenes too (a registration with a taken index replaces that scene), so
  // the test scene takes one far from the game's.
  static void SetUpTestSuite() {
    // Scene registrations outlive a single test, so the lookup avoids registering again when the
    // suite is repeated in one process.
    if (!World::FindScene("KitLoaderTarget"))
      World::RegisterScene(930, "KitLoaderTarget", [](World& w) { w.Create("ArrivedHere"); });
  }
};

TEST_F(SceneLoaderTest, ShowsTheScreenForTheMinimumTimeThenLoads) {
  GameObject* root = world->Create("Splash");
  SceneLoader* loader = root->AddComponent<SceneLoader>();
  GameObject* screen = world->Create("LoadingPanel");
  Slider* bar = screen->AddComponent<Slider>();
  // A range other than 0 to 1 shows that progress is scaled to the bar: 0.5 has to become 50.
  bar->maxValue = 100.f;
  Text* label = screen->AddComponent<Text>();
  loader->loadingScreen = screen;
  loader->progressBar = bar;
  loader->progressText = label;
  loader->minimumSeconds = 1.f;
  // Hidden first, so that finding it active after the request proves the loader turned it on.
  screen->SetActive(false);

  Time::setTimeScale(0.f);  // asked for from a paused game: the load must still go on
  ASSERT_TRUE(loader->LoadScene("KitLoaderTarget"));
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(loader->LoadScene("KitLoaderTarget")) << "a second request while loading is refused";

  // Five steps of 0.1 s are half of the 1 s minimum.
  Run(5, 0.1f);
  EXPECT_NEAR(loader->progress(), 0.5f, 1e-4f);
  EXPECT_NEAR(bar->value(), 50.f, 1e-3f) << "the bar follows its own range";
  EXPECT_EQ(label->text, "Loading 50%");
  EXPECT_EQ(world->Find("ArrivedHere"), nullptr);
  EXPECT_NE(world->activeSceneName(), "KitLoaderTarget");

  Run(4, 0.1f);
  EXPECT_EQ(world->Find("ArrivedHere"), nullptr) << "0.9 s is still short of the minimum";
  // The tenth step brings the total to 1.0 s, and the scene must change within that very frame.
  Run(1, 0.1f);
  EXPECT_EQ(world->activeSceneName(), "KitLoaderTarget");
  EXPECT_NE(world->Find("ArrivedHere"), nullptr);
  EXPECT_EQ(world->Find("Splash"), nullptr) << "the old scene, loader and screen with it, is gone";
}

TEST_F(SceneLoaderTest, StaticLoadBringsUpAPlainScreenWhenTheSceneHasNone) {
  ASSERT_TRUE(SceneLoader::Load("KitLoaderTarget"));
  SceneLoader* loader = world->FindObjectOfType<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->loadingScreen);
  EXPECT_TRUE(loader->loadingScreen->activeInHierarchy());
  // The minimum is turned into steps of 0.1 s; the cast drops any fraction, so one more step makes
  // sure the minimum has passed.
  Run(static_cast<int>(loader->minimumSeconds * 10.f) + 1, 0.1f);
  EXPECT_EQ(world->activeSceneName(), "KitLoaderTarget");
  EXPECT_EQ(world->Find("LoadingScreen"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneIsLoggedAndNothingChanges) {
  GameObject* root = world->Create("Menu");
  SceneLoader* loader = root->AddComponent<SceneLoader>();
  EXPECT_FALSE(loader->LoadScene("NoSuchScene"));
  EXPECT_FALSE(SceneLoader::Load("NoSuchScene"));
  EXPECT_FALSE(loader->isLoading());
  EXPECT_TRUE(Debug::Contains("no scene named 'NoSuchScene'"));
  // Twenty seconds of frames would give a load started by mistake time to finish and remove the
  // menu.
  Run(200, 0.1f);
  EXPECT_NE(world->Find("Menu"), nullptr);
}

}  // namespace
}  // namespace sf
