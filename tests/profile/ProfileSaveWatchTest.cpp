// A disk that stops taking the profile's saves in the middle of play: the game plays on with the
// coins in memory, tells the player once, and saves them when the disk takes them again; what is
// already on disk stays as it was. The refusing disk is a file size limit (RLIMIT_FSIZE) in a
// forked child: every write of the database then fails as on a full disk, even for root.
#include "profile/ProfileSaveWatch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/core/Debug.h"
#include "platform/services/Toasts.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/ScratchDir.h"
#include "profile/Preferences.h"
#include "support/TestWorld.h"
#include "support/ChildProcess.h"

namespace {

using sf::test::RunInChild;

using sf::PreferencesStore;

int Errors() {
  int n = 0;
  for (const auto& e : sf::Debug::Record()) n += e.level == sf::LogLevel::Error;
  return n;
}

class ProfileSaveWatchTest : public sf::test::WorldTest {
protected:
  // A player with progress on disk: 500 coins and a rig bought.
  void SavePlayersProgress() {
    PreferencesStore::OpenShared(path_);
    Preferences::DropInstanceForTests();
    Preferences::Instance()->SetCoins(500);
    Preferences::Instance()->SetUnlockedItems("0,3");
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();  // a database connection must not cross a fork
  }
  void TearDown() override {
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    sf::Toasts::Clear();
  }

  sf::test::ScratchDir dir_;
  std::string path_ = dir_.File("prefs.db");
};

TEST_F(ProfileSaveWatchTest, FullDiskKeepsCoinsInMemoryTellsOnceAndSavesWhenSpaceReturns) {
  struct Case {
    const char* name;
    bool spaceReturns;  // false: the game dies while the disk is still full
    int coinsOnDisk;
  } cases[] = {{"space returns", true, 560}, {"the game dies first", false, 510}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavePlayersProgress();
    int rc = RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the game
      PreferencesStore::OpenShared(path_);
      Preferences::DropInstanceForTests();
      Preferences* profile = Preferences::Instance();
      profile->SetCoins(profile->Coins() + 10);  // a pick-up while the disk has room: 510 saved

      rlimit normal{};
      getrlimit(RLIMIT_FSIZE, &normal);
      rlimit full = normal;
      full.rlim_cur = 0;
      if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;
      for (int pickup = 0; pickup < 5; ++pickup) {
        profile->SetCoins(profile->Coins() + 10);
        if (pickup == 0) {
          auto onScreen = sf::Toasts::Active();
          if (onScreen.size() != 1 || onScreen[0].text != ProfileSaveWatch::kToastText) return 3;
        }
        Run(30);
      }
      if (profile->Coins() != 560) return 4;  // the game plays on with what was earned
      Run(5 * 60);                            // the retries fail too, quietly
      if (sf::Toasts::History().size() != 1) return 5;
      if (Errors() != 1 || !sf::Debug::Contains("Preferences not saved")) return 6;
      if (!c.spaceReturns) return 0;

      setrlimit(RLIMIT_FSIZE, &normal);
      Run(int(ProfileSaveWatch::kRetrySeconds * 60) + 5);  // no more pick-ups: the watch saves
      if (PreferencesStore::Shared().HasPendingChanges()) return 7;
      if (!sf::Debug::Contains("are on disk")) return 8;
      return Errors() == 1 && sf::Toasts::History().size() == 1 ? 0 : 9;
    });
    EXPECT_EQ(rc, 0);
    PreferencesStore disk;
    ASSERT_TRUE(disk.Open(path_));
    EXPECT_EQ(disk.GetInt("coins"), c.coinsOnDisk);
    EXPECT_EQ(disk.GetString("unlockedItems"), "0,3") << "the rest of the profile is kept, not reset";
    EXPECT_EQ(disk.GetInt("level"), 1);
    for (const std::string& name : dir_.Names()) EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
  }
}

}  // namespace
