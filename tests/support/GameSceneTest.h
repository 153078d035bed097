#pragma once
// A world that can load the game's real scenes: a temporary data folder with its own preferences
// store, the game's data files and deployment settings, a fresh profile and the scene registry.
// Everything a scene leaves behind in class-wide state (time scale, listener pause, touch flags)
// is put back afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdMobNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AppLovinSdk.h"
#include "platform/services/VideoAdNetwork.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"
#include "support/TestWorld.h"

namespace sf::test {

/// The shipped deployment settings with `overlay` (a file) laid over them, as the game reads
/// them, but with no promotion descriptor addresses: scene tests stay off the network (the
/// promotion cards are tested against their own local server).
inline void LoadSceneDeployment(const std::string& overlay = "") {
  DeploymentSettings::Load(overlay);
  DeploymentSettings d = DeploymentSettings::Current();
  d.promoDescriptorUrls.clear();
  DeploymentSettings::SetCurrent(d);
}

/// The simulated ad networks fresh and nothing on screen (they are class-wide, like the SDKs).
inline void ClearAdNetworks() {
  AdOverlay::Clear();
  AdMobNetwork::Reset();
  AppLovinSdk::Reset();
  VideoAdNetwork::Reset();
}

class GameSceneTest : public WorldTest {
protected:
  GameSceneTest() {
    ClearAdNetworks();
    char tmpl[] = "/tmp/sf-scene-XXXXXX";
    dir_ = mkdtemp(tmpl);
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir_);
    ::setenv("SHIFTFORM_DATA_DIR", SHIFTFORM_SOURCE_DIR "/data", 1);
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(dir_ + "/prefs.db");
    // The shipped deployment settings, as the game reads them: every scene brings up the ad
    // wrappers, which need their identifiers.
    LoadSceneDeployment();
    content::RegisterGameScenes();
  }
  ~GameSceneTest() override {
    // Every scene starts the simulated ad networks: what one test left on screen or loading
    // (class-wide, like the SDKs) must not cover the next test's menus.
    ClearAdNetworks();
    world.reset();
    DeploymentSettings::SetCurrent({});
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    if (!oldData_.empty()) DataFolders::Init(oldData_);
    ::unsetenv("SHIFTFORM_DATA_DIR");
    Time::setTimeScale(1.f);
    AudioListener::setPause(false);
    TouchLayer::ResetFlags();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  /// A fresh world with "Main_Scene 1" loaded on the profile as it is, two frames in, the
  /// briefing up; `gm` is its manager.
  void StartScene() {
    world.reset();
    Time::Reset();
    Input::Reset();
    Debug::ClearRecord();
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    Run(2);
    gm = MyGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
  /// Closes the briefing with its button.
  void CloseBriefing() {
    ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
    Run(2);
  }
  /// Stores the profile a player has on the way into a level: game mode, level, rig, and the
  /// tutorial already seen.
  static void StoreProfile(int gameMode, int level, int rig) {
    Preferences* p = Preferences::Instance();
    p->SetGameMode(gameMode);
    p->SetLevel(level);
    p->SetItemselected(rig);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
  }
  /// A fresh world on a stored profile (StoreProfile) with "Main_Scene 1" loaded and the
  /// briefing closed; `gm` is its manager.
  void PlayPastBriefing(int gameMode, int level, int rig) {
    StoreProfile(gameMode, level, rig);
    StartScene();
    CloseBriefing();
  }
  /// Presses a key for one frame (down in that frame, up in the next).
  void Press(KeyCode k) {
    Input::SetKey(k, true);
    Run(1);
    Input::SetKey(k, false);
    Run(1);
  }
  /// The text of the UI text at this object path.
  std::string TextAt(const std::string& path) const {
    GameObject* o = world->Find(path);
    auto* t = o ? o->GetComponent<sf::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  static bool Active(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  /// Every error line logged so far, one a line ("" when none).
  static std::string Errors() {
    std::string out;
    for (const LogEntry& e : Debug::Record())
      if (e.level == LogLevel::Error) out += e.text + "\n";
    return out;
  }

  MyGameManager* gm = nullptr;
  std::string dir_;      ///< this test's data folder
  std::string oldData_;  ///< the data folder before the test
};

}  // namespace sf::test
