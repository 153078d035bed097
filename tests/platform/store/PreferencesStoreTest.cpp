#include "platform/store/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/DataFolders.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using sf::Debug;
using sf::LogLevel;
using sf::PreferencesStore;

namespace {

using sf::test::RunInChild;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a forked child and returns its exit code (128 + signal when it was killed).
// The parent must hold no open database across the fork.
// Straight SQL against the file, to plant rows the store itself would never write.
void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

std::string RawText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    char tmpl[] = "/tmp/sf-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/prefs.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> BrokenFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      if (name.rfind("prefs.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        out.push_back(e.path().string());
    }
    return out;
  }
  int ErrorCount(const std::string& text) const {
    int n = 0;
    for (const auto& e : Debug::Record())
      if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
    return n;
  }

  std::string dir_, path_;
};

TEST_F(PreferencesStoreTest, ValuesSurviveANewProcessWithKindsAndDeletes) {
  const std::string tricky = "it's \"quoted\", 0,3; DROP TABLE prefs; -- \xC3\xA9";
  int rc = RunInChild([&] {
    PreferencesStore store;
    if (!store.Open(path_)) return 2;
    store.SetInt("low", INT32_MIN);
    store.SetInt("high", INT32_MAX);
    store.SetFloat("sound", 0.1f);
    store.SetString("text", tricky);
    store.SetString("empty", "");
    store.SetInt("gone", 5);
    if (!store.Save()) return 3;
    store.DeleteKey("gone");
    store.SetFloat("low", -2.5f);  // another kind under a saved key
    if (!store.Save()) return 4;
    store.SetInt("atQuit", 9);  // never saved explicitly: the destructor writes it
    return 0;
  });
  ASSERT_EQ(rc, 0);

  EXPECT_EQ(RawText(path_, "PRAGMA journal_mode"), "wal");
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  std::vector<std::tuple<std::string, PreferencesStore::Kind, std::string>> got;
  for (const auto& e : store.AllEntries()) got.emplace_back(e.key, e.kind, e.text);
  using K = PreferencesStore::Kind;
  std::vector<std::tuple<std::string, PreferencesStore::Kind, std::string>> want = {
      {"atQuit", K::Int, "9"},   {"empty", K::String, ""},          {"high", K::Int, "2147483647"},
      {"low", K::Float, "-2.5"}, {"sound", K::Float, "0.1"},        {"text", K::String, tricky}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetFloat("sound"), 0.1f);
  EXPECT_EQ(store.GetInt("high"), INT32_MAX);
  EXPECT_EQ(RawText(path_, "SELECT count(*) FROM prefs"), "6");
}

TEST_F(PreferencesStoreTest, WrongKindAndUnknownRowsReadAsDefault) {
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("n", 5);
    ASSERT_TRUE(store.Save());
  }
  RawExec(path_,
          "INSERT INTO prefs VALUES('badInt', 'int', 'abc');"
          "INSERT INTO prefs VALUES('huge', 'int', 9000000000);"
          "INSERT INTO prefs VALUES('odd', 'bool', 1);"
          "INSERT INTO prefs VALUES('nullStr', 'string', NULL);");

  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("n", 0), 5);
  EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("n", "d"), "d");
  EXPECT_EQ(store.GetString("n", "d"), "d");
  EXPECT_EQ(Debug::Count("Preference \"n\" is stored as int"), 1) << "a wrong-kind read warns once per key";
  EXPECT_TRUE(store.HasKey("n"));
  for (const char* key : {"badInt", "huge", "odd", "nullStr"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -7), -7);
    EXPECT_TRUE(Debug::Contains(std::string("Preference \"") + key + "\" in"));
  }
  store.SetString("n", "t");
  EXPECT_EQ(store.GetInt("n", 9), 9);
  EXPECT_EQ(store.GetString("n"), "t");

  // Clearing the store also clears the rows it could not read.
  store.DeleteAll();
  store.SetInt("after", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(RawText(path_, "SELECT group_concat(key) FROM prefs"), "after");
}

TEST_F(PreferencesStoreTest, KillDuringRepeatedSavesLeavesOldOrNewValuesTogether) {
  int previous = 0;
  for (int delayMs : {0, 2, 9, 31, 80}) {
    SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      PreferencesStore store;
      if (!store.Open(path_)) _exit(2);
      int first = store.GetInt("round", 0) + 1;  // go on from what the last child left
      for (int i = first;; ++i) {
        store.SetInt("round", i);
        store.SetFloat("half", i * 0.5f);
        store.SetString("label", "round " + std::to_string(i));
        store.SetInt("negative", -i);
        if (!store.Save()) _exit(3);
        if (i == first && write(ready[1], "x", 1) != 1) _exit(4);
      }
    }
    close(ready[1]);
    char c = 0;
    bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (started) usleep(delayMs * 1000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << "child failed before its first save, status " << status;

    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    int round = store.GetInt("round", -1);
    EXPECT_GT(round, previous);
    EXPECT_EQ(store.GetFloat("half", -1), round * 0.5f);
    EXPECT_EQ(store.GetString("label"), "round " + std::to_string(round));
    EXPECT_EQ(store.GetInt("negative", 1), -round);
    previous = round;
  }
  EXPECT_TRUE(BrokenFiles().empty());
  EXPECT_EQ(ErrorCount(""), 0);
}

TEST_F(PreferencesStoreTest, UnreadableDatabaseIsMovedAsideAndDefaultsLoad) {
  std::string foreign = dir_ + "/foreign.db";
  RawExec(foreign, "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('coins', 5);");
  struct Case {
    const char* name;
    std::string bytes;
    bool journalKept;  // SQLite itself drops the invalid journal of a file it gets to open
  } cases[] = {
      {"garbage bytes", std::string(3000, '\x5a'), true},
      {"database header then garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\xab'), false},
      {"a database with another table layout", ReadAll(foreign), false},
  };
  fs::remove(foreign);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : BrokenFiles()) fs::remove(f);
    Debug::ClearRecord();
    WriteAll(path_, c.bytes);
    WriteAll(path_ + "-wal", "stale journal");

    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(store.AllEntries().empty());
    std::vector<std::string> broken = BrokenFiles();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(ReadAll(broken[0]), c.bytes) << "the old file is kept as it was";
    if (c.journalKept) {
      EXPECT_EQ(ReadAll(broken[0] + "-wal"), "stale journal") << "the journal moves with its database";
    }
    EXPECT_EQ(ErrorCount("moved it to " + broken[0]), 1);

    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
    store.Close();
    PreferencesStore again;
    ASSERT_TRUE(again.Open(path_));
    EXPECT_EQ(again.GetInt("coins"), 120);
  }

  // A second breakage in the same second keeps both old files.
  for (const auto& f : BrokenFiles()) fs::remove(f);
  for (int i = 0; i < 2; ++i) {
    WriteAll(path_, "not a database " + std::to_string(i));
    PreferencesStore store;
    store.Open(path_);
  }
  EXPECT_EQ(BrokenFiles().size(), 2u);
}

TEST_F(PreferencesStoreTest, UnwritableFolderKeepsValuesInMemoryAndSaysSoOnce) {
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // returns the database path, "" to skip
  } cases[] = {
      {"read-only folder",
       [&]() -> std::string {
         fs::create_directory(dir_ + "/ro");
         chmod((dir_ + "/ro").c_str(), 0555);
         std::string probe = dir_ + "/ro/probe";
         if (std::ofstream(probe).is_open()) {  // root writes anyway, but not into /proc
           fs::remove(probe);
           return "/proc/self/fdinfo/prefs.db";
         }
         return dir_ + "/ro/prefs.db";
       }},
      {"folder path is a plain file",
       [&]() -> std::string {
         WriteAll(dir_ + "/plain", "x");
         return dir_ + "/plain/prefs.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.prepare();
    Debug::ClearRecord();
    PreferencesStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_EQ(ErrorCount(path), 1);
    store.SetInt("coins", 7);
    store.SetString("name", "x");
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(store.GetString("name"), "x");
    EXPECT_NE(store.OutageNumber(), 0) << "the open began the outage";
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_FALSE(store.Save());
      EXPECT_FALSE(store.SaveError().empty());
    }
    EXPECT_EQ(ErrorCount(""), 1) << "the open said it; the saves add nothing";
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(PreferencesStoreTest, SavedProfileThatCannotBeWrittenIsPlayedReadOnly) {
  {
    PreferencesStore seed;
    ASSERT_TRUE(seed.Open(path_));
    seed.SetInt("coins", 555);
    seed.SetString("unlockedItems", "0,3");
    ASSERT_TRUE(seed.Save());
  }
  // Two ways the folder refuses writes: its mode (which root ignores) and a file size limit of
  // zero (which holds for root too, so that case always runs).
  struct Case {
    const char* name;
    bool chmodFolder;
  } cases[] = {{"read-only folder", true}, {"no byte can be written", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.chmodFolder) {
      chmod(dir_.c_str(), 0555);
      const bool effective = !std::ofstream(dir_ + "/probe").is_open();
      if (!effective) {
        fs::remove(dir_ + "/probe");
        chmod(dir_.c_str(), 0700);
        continue;
      }
    }
    int rc = RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit normal{};
      getrlimit(RLIMIT_FSIZE, &normal);
      rlimit none = normal;
      none.rlim_cur = 0;
      if (!c.chmodFolder && setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
      Debug::ClearRecord();
      PreferencesStore store;
      if (store.Open(path_) || !store.IsReadOnly()) return 3;
      if (store.GetInt("coins") != 555 || store.GetString("unlockedItems") != "0,3") return 4;
      if (ErrorCount("cannot be saved") != 1) return 5;
      store.SetInt("coins", 565);
      for (int attempt = 0; attempt < 3; ++attempt)
        if (store.Save() || store.SaveError().empty()) return 6;
      if (store.GetInt("coins") != 565) return 7;  // the run goes on with its changes in memory
      if (ErrorCount("") != 1) return 8;            // said once, not at every save
      if (c.chmodFolder) return 0;
      // The disk takes writes again: a save (a second after the last try) opens the database for
      // writing and saves what the run changed.
      setrlimit(RLIMIT_FSIZE, &normal);
      usleep(1100 * 1000);
      if (!store.Save() || store.IsReadOnly() || !Debug::Contains("are on disk")) return 9;
      return 0;
    });
    chmod(dir_.c_str(), 0700);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(BrokenFiles().empty()) << "a good profile is never moved aside";
    PreferencesStore check;
    ASSERT_TRUE(check.Open(path_));
    EXPECT_EQ(check.GetInt("coins"), c.chmodFolder ? 555 : 565);
    EXPECT_EQ(check.GetString("unlockedItems"), "0,3");
    check.SetInt("coins", 555);  // the next case starts from the same profile
    ASSERT_TRUE(check.Save());
  }
}

TEST_F(PreferencesStoreTest, SaveThatFailsMidRunKeepsChangesForTheNextSave) {
  // The child caps its file size at zero bytes, so every write to the database fails the way a
  // full disk does; this works even for root, which permissions do not stop.
  int rc = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    PreferencesStore store;
    if (!store.Open(path_)) return 2;
    store.SetInt("coins", 1);
    if (!store.Save()) return 3;
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit none = normal;
    none.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 4;
    if (store.OutageNumber() != 0) return 5;
    store.SetInt("coins", 2);
    store.SetString("name", "x");
    int outage = 0;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (store.Save()) return 6;
      if (attempt == 1) outage = store.OutageNumber();
      if (outage == 0 || store.OutageNumber() != outage) return 7;  // one outage, however many saves fail
      if (Debug::Count("Preferences not saved") != 1) return 8;    // said once, not at every save
    }
    if (store.GetInt("coins") != 2) return 9;
    setrlimit(RLIMIT_FSIZE, &normal);
    if (!store.Save() || !store.SaveError().empty()) return 10;
    if (Debug::Count("again; the changes kept in memory") != 1) return 11;
    // The next outage is a new one, said again.
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 12;
    store.SetInt("coins", 3);
    if (store.Save() || store.OutageNumber() == outage) return 13;
    if (Debug::Count("Preferences not saved") != 2) return 14;
    setrlimit(RLIMIT_FSIZE, &normal);
    return store.Save() ? 0 : 15;
  });
  ASSERT_EQ(rc, 0);
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("coins"), 3);
  EXPECT_EQ(store.GetString("name"), "x");
}

TEST_F(PreferencesStoreTest, JournalThatCannotGrowIsFoldedInAndTheSaveGoesThrough) {
  // A disk with no room left for the journal to grow, which the game's own saves may have filled:
  // the commit that finds it full folds the journal into the database and goes through in the
  // journal's own space. The file size limit in the child stops the journal a few bytes past its
  // end, so the next frame is cut short, the way a full disk cuts it.
  int rc = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    PreferencesStore store;
    if (!store.Open(path_)) return 2;
    for (int coins = 10; coins <= 200; coins += 10) {
      store.SetInt("coins", coins);
      if (!store.Save()) return 3;
    }
    std::error_code ec;
    const auto journal = fs::file_size(path_ + "-wal", ec);
    if (ec || journal <= fs::file_size(path_)) return 4;  // the journal is the biggest file
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = journal + 100;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 5;
    for (int coins = 210; coins <= 300; coins += 10) {
      store.SetInt("coins", coins);
      if (!store.Save()) return 6;
    }
    return ErrorCount("") == 0 ? 0 : 7;
  });
  ASSERT_EQ(rc, 0);
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("coins"), 300);
}

TEST_F(PreferencesStoreTest, SharedStoreOpensTheDataFolderAndCanMove) {
  sf::DataFolders::Init(dir_);
  PreferencesStore::ResetShared();
  PreferencesStore& shared = PreferencesStore::Shared();
  EXPECT_EQ(&shared, &PreferencesStore::Shared());
  EXPECT_EQ(shared.Path(), path_);
  shared.SetInt("x", 1);
  ASSERT_TRUE(shared.Save());

  fs::create_directory(dir_ + "/other");
  PreferencesStore& moved = PreferencesStore::OpenShared(dir_ + "/other/prefs.db");
  EXPECT_FALSE(moved.HasKey("x"));
  moved.SetInt("y", 2);  // left pending: closing the shared store saves it
  PreferencesStore::ResetShared();

  PreferencesStore check;
  ASSERT_TRUE(check.Open(dir_ + "/other/prefs.db"));
  EXPECT_EQ(check.GetInt("y"), 2);
  ASSERT_TRUE(check.Open(path_));
  EXPECT_EQ(check.GetInt("x"), 1);
}

}  // namespace
