#pragma once
// The game's key-value preferences: int, float and string values by key, kept in the SQLite
// database "prefs.db" in the data folder (table prefs(key TEXT PRIMARY KEY, kind TEXT, value),
// kind 'int', 'float' or 'string').
//
// Setters only change memory. Save() writes every key changed or deleted since the last save in
// one transaction; the database runs in WAL mode with synchronous=NORMAL, so a commit survives the
// process being killed at any moment and costs no fsync of its own (a setter + save never stalls
// a frame on the disk). Close() and the destructor save what is still pending.
//
// Failures never stop the game:
//   - a prefs.db that is not a database or cannot be read is renamed to
//     "prefs.db.broken-YYYYMMDD-HHMMSS" (with its -wal/-shm), the error is logged and the store
//     starts on defaults with a fresh database;
//   - a good prefs.db that cannot be opened for writing (a read-only folder, a full disk) is read
//     read-only: the saved values are played with, changes stay in memory, and the open logs once
//     that progress cannot be saved; a later Save() (at most once a second) opens it for writing
//     again and, once the disk allows it, writes the changes;
//   - a database that cannot be written (a full disk) keeps every value in memory and the changes
//     pending for the next Save(); the first failing save logs one error, the ones after it stay
//     quiet, and the first save that succeeds again logs that the changes are on disk. The file
//     already saved is never truncated or replaced: a failed transaction rolls back.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class PreferencesStore {
public:
  enum class Kind { Int, Float, String };

  /// One stored value, for listing and dumping.
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    std::string text;  ///< The value as text: decimal int, shortest round-trip float, or the string.
  };

  /// A store with no database: values live in memory until Open().
  PreferencesStore();
  /// Saves what is pending and closes the database.
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  /// Opens (creating when missing) the database at `path` and reads every value from it; values
  /// already in memory are dropped. A broken file is moved aside as described above. Returns true
  /// when the values are now backed by a database, false when the store runs in memory only.
  bool Open(const std::string& path);
  /// Saves what is pending, then closes the database. The values stay readable in memory.
  void Close();
  /// True while a database backs the store.
  bool IsOpen() const;
  /// True while the values come from a database that could not be opened for writing yet.
  bool IsReadOnly() const;
  /// The path given to the last Open(), or "" when none was.
  const std::string& Path() const;

  /// The value stored under `key`, or `defaultValue` when the key is missing or holds another kind.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  /// Stores a value in memory (replacing any value of any kind under the key); Save() writes it.
  void SetInt(const std::string& key, int32_t value);
  /// NaN cannot be stored by the database; it reads back as missing after a reopen.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  /// True when the key holds a value of any kind.
  bool HasKey(const std::string& key) const;
  /// Removes one key; Save() removes it from the database.
  void DeleteKey(const std::string& key);
  /// Removes every key, including rows of the database the store could not read; Save() applies it.
  void DeleteAll();

  /// Writes every pending change in one transaction. Returns true when nothing is pending
  /// afterwards; on failure logs one error, keeps the changes pending and returns false.
  bool Save();
  /// Why the last Save() failed ("<path>: disk I/O error ..."); empty once a save succeeds.
  const std::string& SaveError() const;
  /// True when some change has not reached the database yet.
  bool HasPendingChanges() const;
  /// Numbers the runs of failing saves: a new number when saves start to fail (or when Open()
  /// finds no writable database), unique among every store of the process; 0 while none has
  /// failed since Open(). It stays while the failures last, so a caller that tells the player
  /// about an outage can tell each one once.
  int OutageNumber() const;
  /// While held (a demo plays on the profile), Save(), Close() and the destructor write nothing
  /// and Save() returns true: changes stay in memory for the holder to put back before it lets go.
  void HoldSaves(bool held);
  bool savesHeld() const;

  /// Every value, sorted by key.
  std::vector<Entry> AllEntries() const;
  static const char* KindName(Kind kind);  ///< "int", "float" or "string".

  /// The process-wide store. The first call opens DataFolders::DataFile("prefs.db").
  static PreferencesStore& Shared();
  /// Closes (saving) the shared store and reopens it on `path`. Tests and the runner use it.
  static PreferencesStore& OpenShared(const std::string& path);
  /// Closes (saving) the shared store; the next Shared() opens the data folder's prefs.db again.
  static void ResetShared();

private:
  bool OpenDatabase();  ///< Open() past its resets: false when no writable database backs the store

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sf
