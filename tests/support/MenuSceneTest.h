#pragma once
// The menu scene on a fresh profile with the simulated ad networks of a deployment file (by
// default tests/frontend/rewarded-videos.json: only the video network's rewarded placement
// fills, quickly, and every video finishes). Starts runs of the game, presses buttons by path and
// reads texts the player sees.
#include <string>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/Reachability.h"
#include "platform/services/Toasts.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/RemoteSettings.h"
#include "platform/ui/Text.h"
#include "support/AdScenes.h"
#include "support/GameSceneTest.h"

namespace sf::test {

class MenuSceneTest : public GameSceneTest {
protected:
  explicit MenuSceneTest(const std::string& deployment = SHIFTFORM_SOURCE_DIR "/tests/frontend/rewarded-videos.json") {
    ResetAds();
    Reachability::SetTestOverride(1);
    RemoteSettings::Reset();
    LoadSceneDeployment(deployment);
  }
  ~MenuSceneTest() override {
    world.reset();
    ResetAds();
    Reachability::SetTestOverride(0);
    RemoteSettings::Reset();
    DeploymentSettings::SetCurrent({});
  }
  static void ResetAds() {
    MainThreadQueue::Clear();
    AdScenes::Reset();
  }
  /// A new run of the game on the profile stored so far, started on the main menu, with the
  /// privacy notice accepted when it is up.
  void StartMenu() {
    world.reset();
    ResetAds();
    Preferences::DropInstanceForTests();
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
    Run(2);
    if (Shown("MenuCanvas/Privacy_Panel")) Press("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
    ASSERT_FALSE(Shown("MenuCanvas/Privacy_Panel"));
  }
  void Press(const std::string& path) {
    ASSERT_TRUE(world->Click(path)) << path;
    Run(1);
  }
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0 + 0.999)); }
  /// True when the object at `path` is there and active.
  bool Shown(const std::string& path) const { return world->Find(path) != nullptr; }
  std::string TextOf(const std::string& path) const {
    GameObject* o = world->Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  /// Whether any toast so far said `text`.
  static bool Toasted(const std::string& text) {
    for (const auto& t : Toasts::History())
      if (t.text == text) return true;
    return false;
  }
};

}  // namespace sf::test
