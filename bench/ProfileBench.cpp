// Cost of one profile change as the game makes it: a setter rewrites all thirteen keys and commits
// them to prefs.db before it returns. Coin pick-ups do this during play, so it must stay far
// below a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/PreferencesStore.h"
#include "profile/Preferences.h"

namespace {

void BM_ProfileSetCoins(benchmark::State& state) {
  sf::Debug::SetEcho(false);
  char tmpl[] = "/tmp/sf-profile-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  const std::string dir = tmpl;
  sf::PreferencesStore::OpenShared(dir + "/prefs.db");
  Preferences::DropInstanceForTests();
  Preferences* profile = Preferences::Instance();

  int coins = 0;
  for (auto _ : state) profile->SetCoins(coins += 10);

  bool saved = sf::PreferencesStore::Shared().IsOpen() && !sf::PreferencesStore::Shared().HasPendingChanges();
  Preferences::DropInstanceForTests();
  sf::PreferencesStore::ResetShared();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!saved) state.SkipWithError("the profile was not saved to disk");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileSetCoins)->Unit(benchmark::kMicrosecond);

}  // namespace
