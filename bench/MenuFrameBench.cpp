// Frame cost of the menu scene, headless: the main menu with and without the keyboard focus shown.
// While the focus is shown the navigator lays the UI out once a frame to see whether the focused
// button is still there, so the difference between the two is what keyboard play costs a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"
#include "profile/Preferences.h"

namespace {

using namespace sf;

constexpr float kDt = 1.f / 60.f;

void BM_MainMenuFrame(benchmark::State& state) {
  const bool focusShown = state.range(0) != 0;
  Debug::SetEcho(false);
  char tmpl[] = "/tmp/sf-menu-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  DataFolders::Init(dir);
  Preferences::DropInstanceForTests();
  PreferencesStore::OpenShared(dir + "/prefs.db");
  PreferencesStore::Shared().SetInt("PrivacyPanel", 1);
  DeploymentSettings::Load();
  content::RegisterGameScenes();
  {
    World w;
    if (!w.LoadSceneNow("MainMenu")) {
      state.SkipWithError("the menu scene is not registered");
      return;
    }
    w.Step(kDt);
    if (focusShown) {
      Input::SetKey(KeyCode::Tab, true);
      w.Step(kDt);
      Input::SetKey(KeyCode::Tab, false);
      w.Step(kDt);
      if (!UiSystem::Of(w).focusVisible()) state.SkipWithError("Tab did not show the focus");
    }
    for (auto _ : state) w.Step(kDt);
    state.counters["objects"] = static_cast<double>(w.AllObjects().size());
  }
  Input::Reset();
  Preferences::DropInstanceForTests();
  PreferencesStore::ResetShared();
  DeploymentSettings::SetCurrent({});
  Time::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->ArgName("focus")->Unit(benchmark::kMicrosecond);

}  // namespace
