/*
 * Drives the player's profile record against a real database file in a temporary folder. Values go
 * from a setter through the shared store to disk and are read back through a second store object,
 * so the checks see what was saved and not just what is in memory. The record and the shared store
 * are both process-wide, so each test begins with the old record dropped and a new file opened,
 * and only then asks for the instance, which reads the store once. Tests that need a fresh read
 * must drop the record or call Load.
 */
#include "profile/Preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/PreferencesStore.h"

namespace fs = std::filesystem;
using sf::PreferencesStore;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    sf::Debug::SetEcho(false);
    char tmpl[] = "/tmp/sf-profile-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
    // array, and it holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/prefs.db";
    // A record left over from an earlier test would keep its old values, because Instance() does
    // not read the store again while one exists.
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(path_);
  }
  void TearDown() override {
    // The record and the shared store are let go before their folder is deleted. The error_code
    // overload keeps a failed deletion from throwing out of the teardown.
    Preferences::DropInstanceForTests();
    PreferencesStore::ResetShared();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What a second connection reads from disk right now.
  PreferencesStore& OnDisk() {
    // Each call opens the file again and returns the same member, so a reference kept from an
    // earlier call also shows the newer state.
    disk_.Open(path_);
    return disk_;
  }

  std::string dir_, path_;
  PreferencesStore disk_;
};

TEST_F(PreferencesTest, FreshInstallReadsDefaults) {
  Preferences* p = Preferences::Instance();
  EXPECT_EQ(p->Level(), 1);
  EXPECT_EQ(p->LevelUnlock(), 1);
  EXPECT_EQ(p->Score(), 0);
  EXPECT_EQ(p->RateUs(), 0);
  EXPECT_EQ(p->Control(), 1);
  EXPECT_EQ(p->Coins(), 0);
  EXPECT_EQ(p->UnlockedItems(), "0");
  EXPECT_EQ(p->Itemselected(), 0);
  EXPECT_EQ(p->FreeModeVideo(), 0);
  EXPECT_EQ(p->GameMode(), 0);
  EXPECT_EQ(p->FirstPack(), 0);
  EXPECT_EQ(p->SecondPack(), 0);
  EXPECT_EQ(p->ThirdPack(), 0);
  EXPECT_TRUE(p->IsItemUnlocked(0));
  EXPECT_TRUE(PreferencesStore::Shared().AllEntries().empty()) << "reading the profile writes nothing";
}

TEST_F(PreferencesTest, EverySetterIsOnDiskUnderItsKeyWhenItReturns) {
  // The values 4 to 15 all differ in size and from the defaults, so a setter that wrote to a
  // neighbour's key would show up. The -9 for coins shows that a negative amount is stored as it
  // is, not clamped to zero.
  struct Row {
    const char* key;
    std::function<void(Preferences*)> set;
    std::function<int(Preferences*)> get;
  } rows[] = {
      {"level", [](Preferences* p) { p->SetLevel(4); }, [](Preferences* p) { return p->Level(); }},
      {"levelUnlock", [](Preferences* p) { p->SetLevelUnlock(5); }, [](Preferences* p) { return p->LevelUnlock(); }},
      {"score", [](Preferences* p) { p->SetScore(6); }, [](Preferences* p) { return p->Score(); }},
      {"rateUs", [](Preferences* p) { p->SetRateUs(7); }, [](Preferences* p) { return p->RateUs(); }},
      {"control", [](Preferences* p) { p->SetControl(8); }, [](Preferences* p) { return p->Control(); }},
      {"coins", [](Preferences* p) { p->SetCoins(-9); }, [](Preferences* p) { return p->Coins(); }},
      {"itemselected", [](Preferences* p) { p->SetItemselected(10); }, [](Preferences* p) { return p->Itemselected(); }},
      {"freeModeVideo", [](Preferences* p) { p->SetFreeModeVideo(11); }, [](Preferences* p) { return p->FreeModeVideo(); }},
      {"gameMode", [](Preferences* p) { p->SetGameMode(12); }, [](Preferences* p) { return p->GameMode(); }},
      {"1stPack", [](Preferences* p) { p->SetFirstPack(13); }, [](Preferences* p) { return p->FirstPack(); }},
      {"2ndPack", [](Preferences* p) { p->SetSecondPack(14); }, [](Preferences* p) { return p->SecondPack(); }},
      {"3rdPack", [](Preferences* p) { p->SetThirdPack(15); }, [](Preferences* p) { return p->ThirdPack(); }},
  };
  Preferences* p = Preferences::Instance();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    r.set(p);
    // The fallback INT32_MIN matches no row, so a key absent from disk cannot pass for a saved
    // value.
    EXPECT_EQ(OnDisk().GetInt(r.key, INT32_MIN), r.get(p));
  }
  p->SetUnlockedItems("0,4");
  EXPECT_EQ(OnDisk().GetString("unlockedItems"), "0,4");

  // Every save writes all thirteen keys with the kind other screens read them as.
  std::string keys;
  for (const auto& e : OnDisk().AllEntries())
    keys += e.key + ":" + PreferencesStore::KindName(e.kind) + " ";
  // The entries come in byte order of their keys, so the digits stand before the letters and
  // "level" before "levelUnlock". A new key in the profile has to be added here at its sorted
  // place.
  EXPECT_EQ(keys,
            "1stPack:int 2ndPack:int 3rdPack:int coins:int control:int freeModeVideo:int gameMode:int "
            "itemselected:int level:int levelUnlock:int rateUs:int score:int unlockedItems:string ");
  EXPECT_FALSE(PreferencesStore::Shared().HasPendingChanges());
}

TEST_F(PreferencesTest, UnlockedItemsCompareWholePiecesAsText) {
  // The list is cut at commas and each piece must equal the index written in decimal. "0,13"
  // therefore unlocks 0 and 13 but neither 1 nor 3, "10,2" does not unlock 0, and "0, 3" holds the
  // piece " 3" with its space, which is not "3".
  struct Case {
    const char* text;
    int index;
    bool unlocked;
  } cases[] = {
      {"0", 0, true},     {"0", 10, false},   {"0,3", 0, true},    {"0,3", 3, true},  {"0,3", 1, false},
      {"0,13", 1, false}, {"0,13", 3, false}, {"0,13", 13, true},  {"0,13", 0, true}, {"10,2", 0, false},
      {"0, 3", 3, false},  // no trimming
      {"", 0, false},
  };
  Preferences* p = Preferences::Instance();
  for (const Case& c : cases) {
    p->SetUnlockedItems(c.text);
    EXPECT_EQ(p->IsItemUnlocked(c.index), c.unlocked) << "\"" << c.text << "\" rig " << c.index;
  }
}

TEST_F(PreferencesTest, UnlockAppendsInOrderAndSaves) {
  Preferences* p = Preferences::Instance();
  // The list starts as the default "0", so the first unlock gives "0,3". The next adds 2 after 3:
  // the order is that of unlocking, not of the numbers.
  p->UnlockItem(3);
  EXPECT_EQ(p->UnlockedItems(), "0,3");
  p->UnlockItem(2);
  EXPECT_EQ(p->UnlockedItems(), "0,3,2");
  EXPECT_EQ(OnDisk().GetString("unlockedItems"), "0,3,2");
  EXPECT_TRUE(p->IsItemUnlocked(2));
  EXPECT_FALSE(p->IsItemUnlocked(1));
}

TEST_F(PreferencesTest, ResetClearsTheWholeStoreIncludingOtherScreensKeys) {
  PreferencesStore& store = PreferencesStore::Shared();
  store.SetInt("TutOnce", 1);
  store.SetInt("PrivacyPanel", 1);
  store.SetFloat("sound", 0.4f);
  store.SetInt("AdsShow", 1);
  store.SetString("a", "paid");
  ASSERT_TRUE(store.Save());
  Preferences* p = Preferences::Instance();
  p->SetCoins(500);
  p->UnlockItem(3);

  p->Reset();
  // These reads go through the same pointer as before, so Reset has to bring the fields in memory
  // back to their defaults as well as clear the store.
  EXPECT_EQ(p->Coins(), 0);
  EXPECT_EQ(p->UnlockedItems(), "0");
  EXPECT_EQ(p->Level(), 1);
  EXPECT_EQ(p->Control(), 1);
  for (const char* key : {"TutOnce", "PrivacyPanel", "sound", "AdsShow", "a", "coins"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  // Empty also means that Reset does not save the defaults afterwards, since a save would put the
  // thirteen profile keys back.
  EXPECT_TRUE(OnDisk().AllEntries().empty()) << "the deletion is committed";
}

TEST_F(PreferencesTest, ResetKeepsTheComputersOwnOptions) {
  PreferencesStore& store = PreferencesStore::Shared();
  store.SetString("display.windowMode", "borderless");
  store.SetInt("display.width", 1600);
  store.SetFloat("audio.music", 0.25f);
  store.SetFloat("sound", 0.4f);
  ASSERT_TRUE(store.Save());
  Preferences::Instance()->Reset();
  // This is a copy of the entries, so it stays valid while the later OnDisk() calls open the store
  // again.
  const auto disk = OnDisk().AllEntries();
  ASSERT_EQ(disk.size(), 3u) << "only the namespaced options stay";
  EXPECT_EQ(OnDisk().GetString("display.windowMode"), "borderless");
  EXPECT_EQ(OnDisk().GetInt("display.width"), 1600);
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("audio.music"), 0.25f);
}

TEST_F(PreferencesTest, CoinsSurviveANewProcess) {
  PreferencesStore::ResetShared();  // no open database across the fork
  pid_t pid = fork();
  if (pid == 0) {
    Preferences::DropInstanceForTests();
    PreferencesStore::OpenShared(path_);
    Preferences::Instance()->SetCoins(120);
    _exit(0);  // no close, no destructors: the setter alone must have made it durable
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The child's memory is separate from the parent's, so the 120 can reach this process only
  // through the file. Opening it waits until the child has exited.
  PreferencesStore::OpenShared(path_);
  Preferences::DropInstanceForTests();
  EXPECT_EQ(Preferences::Instance()->Coins(), 120);
}

TEST_F(PreferencesTest, InstanceIsOneRecordReadOnce) {
  Preferences* first = Preferences::Instance();
  first->SetCoins(30);
  // A value changed behind the record's back is not picked up: the store is not read again.
  PreferencesStore::Shared().SetInt("coins", 999);
  Preferences* second = Preferences::Instance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->Coins(), 30);
  // Load reads from the shared store, where 999 was set without a Save call, and overwrites the 30
  // held in the record.
  second->Load();
  EXPECT_EQ(second->Coins(), 999);
}

}  // namespace
