#include "app/GameApp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/headless/InputScript.h"
#include "app/headless/SessionStartFiles.h"
#include "app/desktop/StartTimeline.h"
#include "content/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/net/NetworkTape.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebFetch.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/RemoteSettings.h"
#include "platform/store/GameData.h"
#include "frontend/ControlsSettings.h"
#include "frontend/DeviceOptions.h"
#include "platform/render/GraphicsQuality.h"
#include "profile/Preferences.h"

namespace sf::app {

GameApp::GameApp(const Options& options) : options_(options) {}

GameApp::~GameApp() { Shutdown(); }

int GameApp::Startup() {
  if (options_.verbose) Debug::SetEchoLevel(LogLevel::Info);
  if (options_.tempData && options_.dataDir.empty()) {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "shiftform-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) {
      std::fprintf(stderr, "shiftform: no temporary data folder could be made (%s); give one with --data-dir\n",
                   std::strerror(errno));
      return 2;
    }
    tempData_ = options_.dataDir = folder;
  }
  DataFolders::Init(options_.dataDir);
  Debug::SetLogFolder(DataFolders::State());
  const std::string gameData = GameDataFolder();
  Debug::Log(std::string("Shiftform ") + SHIFTFORM_VERSION + ", game data from " +
             (gameData.empty() ? std::string("nowhere (no deployment.json found)") : gameData) + ", saved data in " +
             DataFolders::Data());
  DataFolders::RemoveStaleTempFiles();
  // Before anything asks the network: a replay gets the recorded answers instead, and a
  // recorded session (a window's is always recorded, for F9) keeps them.
  if (options_.headless && !options_.inputFile.empty() && InputScript::LoadRecordedNetwork(options_.inputFile) > 0) {
    // The caches the session started from, into a folder that is new: a temporary one, or one
    // that has never held a profile.
    std::error_code ec;
    SessionStartFiles::Restore(!tempData_.empty() || !std::filesystem::exists(DataFolders::DataFile("prefs.db"), ec));
  }
  if (!options_.recordFile.empty() || (!options_.headless && !options_.printPrefs)) {
    NetworkTape::StartRecording();
    SessionStartFiles::Record();
  }
  PreferencesStore::OpenShared(DataFolders::DataFile("prefs.db"));
  desktop::StartTimeline::Mark("log and profile opened");
  // The city's navmesh is built once per layout and kept; later loads and starts reuse it.
  NavMeshCache::Enable(DataFolders::Data());
  DeploymentSettings::Load(options_.configFile);
  if (options_.offline || DeploymentSettings::Current().forceOffline) Reachability::SetForcedOffline(true);
  RemoteSettings::StartFromDeployment();
  Random::InitState(options_.seed);

  PreferencesStore& store = PreferencesStore::Shared();
  if (options_.resetProfile) {
    Preferences::Instance()->Reset();
    if (store.HasPendingChanges()) {
      std::fprintf(stderr, "shiftform: the profile was not reset: %s\n", store.SaveError().c_str());
      return 1;
    }
    Debug::Log("Profile reset: every saved preference but the controls, display and sound options was deleted");
  }
  for (const auto& [k, v] : options_.setInts) store.SetInt(k, v);
  for (const auto& [k, v] : options_.setFloats) store.SetFloat(k, v);
  for (const auto& [k, v] : options_.setStrings) store.SetString(k, v);
  if (!options_.setInts.empty() || !options_.setFloats.empty() || !options_.setStrings.empty()) {
    // A script that sets a value must learn that it did not stick.
    if (!store.Save()) {
      std::fprintf(stderr, "shiftform: the preferences given on the command line were not saved: %s\n",
                   store.SaveError().c_str());
      return 1;
    }
    // The profile may already have read the store (--reset-profile); let it see the new values.
    Preferences::Instance()->Load();
  }

  // The player's keys and look options, before any scene reads the binding table; the window
  // and the volumes this computer's player chose (after --set-*, which may set them).
  ControlsSettings::Load();
  DeviceOptions::StartUp();
  if (options_.quality >= 0) GraphicsQuality::SetLevel(options_.quality);

  desktop::StartTimeline::Mark("settings read");
  content::RegisterGameScenes();
  if (World::RegisteredScenes().empty()) {
    std::fprintf(stderr, "shiftform: no scenes are registered; the build is incomplete\n");
    return 2;
  }
  if (!options_.scene.empty() && !World::FindScene(options_.scene)) {
    std::string names;
    for (const SceneInfo& s : World::RegisteredScenes()) names += (names.empty() ? "" : ", ") + s.name;
    std::fprintf(stderr, "shiftform: unknown scene '%s' (scenes: %s)\n", options_.scene.c_str(), names.c_str());
    return 2;
  }
  return 0;
}

std::string GameApp::StartSceneName() const {
  if (!options_.scene.empty()) return options_.scene;
  if (const SceneInfo* s = World::FindScene(0)) return s->name;
  return World::RegisteredScenes().front().name;
}

World& GameApp::CreateWorld() {
  world_ = std::make_unique<World>();
  // A scene load frees the last scene's objects, meshes and physics at once. The allocator keeps
  // such memory for reuse, spread over the threads' arenas, so a long session's footprint crept up
  // a megabyte at a time from load to load; handing the free pages back keeps it at what is used.
#if defined(__GLIBC__)
  world_->AddSceneLoadedListener([](const std::string&) { malloc_trim(0); });
#endif
  world_->LoadSceneNow(StartSceneName());
  desktop::StartTimeline::Mark("first scene built");
  return *world_;
}

void GameApp::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  world_.reset();
  WebFetch::Shutdown();  // no worker may outlive main()
  PreferencesStore::Shared().Save();
  if (!tempData_.empty()) {
    std::error_code ec;  // the open database and log file go with their folder
    std::filesystem::remove_all(tempData_, ec);
  }
}

}  // namespace sf::app
