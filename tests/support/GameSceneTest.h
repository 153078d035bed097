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
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"
#include "support/TestWorld.h"

namespace sf::test {

class GameSceneTest : public WorldTest {
protected:
  GameSceneTest() {
    char tmpl[] = "/tmp/sf-scene-XXXXXX";
    dir_ = mkdtemp(tmpl);
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir_);
    ::setenv("SHIFTFORM_DATA_DIR", SHIFTFORM_SOURCE_DIR "/data", 1);
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(dir_ + "/prefs.db");
    // The shipped deployment settings, as the game reads them: every scene brings up the ad
    // wrappers, which need their identifiers.
    DeploymentSettings::Load();
    content::RegisterGameScenes();
  }
  ~GameSceneTest() override {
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

  /// A fresh world on a stored profile (game mode, level, rig; the tutorial already seen) with
  /// "Main_Scene 1" loaded and the briefing closed; `gm` is its manager.
  void PlayPastBriefing(int gameMode, int level, int rig) {
    world.reset();
    Time::Reset();
    Input::Reset();
    Debug::ClearRecord();
    world = std::make_unique<World>();
    Preferences* p = Preferences::Instance();
    p->SetGameMode(gameMode);
    p->SetLevel(level);
    p->SetItemselected(rig);
    PreferencesStore::Shared().SetInt("TutOnce", 1);
    ASSERT_TRUE(world->LoadSceneNow("Main_Scene 1"));
    Run(2);
    gm = MyGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(world->Click("GameCanvas/InstructionPanel/btn_Done"));
    Run(2);
  }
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
