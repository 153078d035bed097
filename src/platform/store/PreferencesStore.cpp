#include "platform/store/PreferencesStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "platform/core/Debug.h"
#include "platform/store/DataFolders.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

PreferencesStore::Kind KindOf(const Value& v) {
  if (std::holds_alternative<int32_t>(v)) return PreferencesStore::Kind::Int;
  if (std::holds_alternative<float>(v)) return PreferencesStore::Kind::Float;
  return PreferencesStore::Kind::String;
}

std::string ValueText(const Value& v) {
  if (const int32_t* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, res.ptr);
  }
  return std::get<std::string>(v);
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (SQLite code " + std::to_string(rc) + ")";
}

// Codes that mean the file itself cannot be read as our database. Anything else (busy, locked,
// read-only, disk full, out of memory) is a passing condition of the machine, and the file is
// left where it is.
bool MeansBrokenFile(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // a table of another shape under our name
      return true;
    default:
      return false;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// True for a non-empty file whose first bytes are not SQLite's header. An empty file is a valid,
// empty database.
bool LacksDatabaseHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;  // missing or unreadable: SQLite reports which
  char head[sizeof kMagic] = {};
  size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return got > 0 && (got < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames `path` and its journal files to "<path>.broken-<time>[-n]". A leftover journal must
// go with it: SQLite would otherwise replay it into the fresh database. Returns the new name of
// the main file, or "" with `error` set when the main file could not be moved.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".broken-" + TimeStamp();
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  for (const char* suffix : kCompanions) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) error += std::string(error.empty() ? "" : "; ") + "cannot move " + path + suffix + ": " + ec.message();
  }
  return target;
}

// One prepared statement, finalized when dropped.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }
  void Reset() {
    if (stmt) sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  int Prepare(sqlite3* db, const char* sql, bool persistent = false) {
    Reset();
    return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
  }
};

int ExecNoRows(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that returns one text row and hands that text back.
int ExecText(sqlite3* db, const char* sql, std::string& out) {
  Statement s;
  int rc = s.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.stmt);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  const unsigned char* text = sqlite3_column_text(s.stmt, 0);
  out = text ? reinterpret_cast<const char*>(text) : "";
  return SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, col)) : std::string();
}

// Turns one row into a value; false (with `why`) for a row the store does not understand.
bool RowValue(sqlite3_stmt* row, Value& out, std::string& why) {
  std::string kind = ColumnText(row, 1);
  int type = sqlite3_column_type(row, 2);
  if (kind == "int") {
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (type != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      why = "kind 'int' but the value is not a 32-bit integer";
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  if (kind == "float") {
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
      why = "kind 'float' but the value is not a number";
      return false;
    }
    out = static_cast<float>(sqlite3_column_double(row, 2));
    return true;
  }
  if (kind == "string") {
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) {
      why = "kind 'string' but the value is not text";
      return false;
    }
    out = ColumnText(row, 2);
    return true;
  }
  why = "unknown kind '" + kind + "'";
  return false;
}

// Reads every row of the prefs table into `rows`; rows the store does not understand are logged
// and left out.
int ReadRows(sqlite3* db, const std::string& path, ValueMap& rows) {
  Statement select;
  int rc = select.Prepare(db, "SELECT key, kind, value FROM prefs");
  if (rc != SQLITE_OK) return rc;
  rows.clear();
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    std::string key = ColumnText(select.stmt, 0);
    Value value;
    std::string why;
    if (RowValue(select.stmt, value, why))
      rows[key] = std::move(value);
    else
      Debug::LogWarning("Preference \"" + key + "\" in " + path + " is ignored: " + why + ". It reads as its default until it is set again.");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file path as the path part of an SQLite URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += "%25";
    else if (c == '?') out += "%3f";
    else if (c == '#') out += "%23";
    else out += c;
  }
  return out;
}

}  // namespace

struct PreferencesStore::Impl {
  sqlite3* db = nullptr;
  std::string path;
  std::string noDbReason = "no database was opened";  ///< Why saves cannot reach a file.
  ValueMap values;
  std::set<std::string, std::less<>> dirty;  ///< Keys changed or deleted since the last save.
  bool wipe = false;                         ///< DeleteAll() since the last save.
  bool held = false;                         ///< HoldSaves(true): nothing is written
  mutable std::set<std::string, std::less<>> kindWarned;
  Statement upsert, remove;

  bool readOnly = false;   ///< Values were read from a database that cannot be written.
  std::string saveError;  ///< Why the last Save() failed; empty after one that succeeded.
  bool failing = false;    ///< Saves fail since the last one that succeeded (or since Open()).
  int outage = 0;          ///< OutageNumber() of the current or last run of failing saves.

  // A run of failing saves begins: it gets its own number, and what says so is said once.
  void BeginOutage();

  // Opens the database at `path` and reads every row into `rows`. On failure nothing stays open.
  int Connect(ValueMap& rows, std::string& error);
  // Reads every row of a database that cannot be opened for writing; nothing stays open.
  int ReadOnly(ValueMap& rows, std::string& error) const;
  // For a store played read-only: opens its database for writing once the disk allows it again
  // (tried at most once a second). The values in memory were read from that file, so its rows
  // are not read into them.
  bool Reconnect();
  std::chrono::steady_clock::time_point nextReconnect{};
  void Disconnect();
  int Write(std::string& error);
  // After a write that found the disk full: copies the journal into the database and starts
  // the journal over from its beginning, so the next commit reuses the journal's own blocks.
  bool MakeRoom();
  template <class T>
  const T* Find(const std::string& key, const char* wanted) const;
};

int PreferencesStore::Impl::Connect(ValueMap& rows, std::string& error) {
  Disconnect();
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code) {
    error = ErrorText(handle, code);
    sqlite3_close_v2(handle);
    return code;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // Another copy of the game holding the file gets a short grace, never a long stall.
  sqlite3_busy_timeout(handle, 250);
  // Codes say which write failed (SQLITE_IOERR_WRITE), not only that one did.
  sqlite3_extended_result_codes(handle, 1);

  std::string mode;
  if ((rc = ExecText(handle, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
  if ((rc = ExecNoRows(handle, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  std::string check;
  if ((rc = ExecText(handle, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    sqlite3_close_v2(handle);
    error = "integrity check failed: " + check;
    return SQLITE_CORRUPT;
  }
  if ((rc = ExecNoRows(handle, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)")) != SQLITE_OK)
    return fail(rc);

  if ((rc = ReadRows(handle, path, rows)) != SQLITE_OK) return fail(rc);
  // Start with every page in the database file and an empty journal: a killed run's journal is
  // folded in, and the file holds every page the saves rewrite, so that MakeRoom() can always
  // fold the journal in again on a full disk. Refused on a file that cannot be written; harmless.
  sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);

  if (mode != "wal")
    Debug::LogWarning("Preferences database " + path + " runs in journal mode '" + mode + "' instead of WAL; saves may be slower.");
  if (sqlite3_db_readonly(handle, "main") == 1)
    Debug::LogWarning("Preferences database " + path + " is read-only; changes stay in memory. Make the file writable to keep them.");
  db = handle;
  return SQLITE_OK;
}

int PreferencesStore::Impl::ReadOnly(ValueMap& rows, std::string& error) const {
  // Plain read-only first, which still sees a journal another process left; a folder that cannot
  // even take the journal's index file is read as an unchanging file.
  const std::string uris[] = {"file:" + UriPath(path) + "?mode=ro", "file:" + UriPath(path) + "?mode=ro&immutable=1"};
  int rc = SQLITE_CANTOPEN;
  for (const std::string& uri : uris) {
    sqlite3* handle = nullptr;
    rc = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string check;
    if (rc == SQLITE_OK && (rc = ExecText(handle, "PRAGMA quick_check", check)) == SQLITE_OK && check != "ok")
      rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = ReadRows(handle, path, rows);
    if (rc != SQLITE_OK) error = ErrorText(handle, rc);
    sqlite3_close_v2(handle);
    if (rc == SQLITE_OK) return rc;
  }
  return rc;
}

bool PreferencesStore::Impl::Reconnect() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextReconnect) return false;
  nextReconnect = now + std::chrono::seconds(1);
  ValueMap onDisk;
  std::string error;
  if (Connect(onDisk, error) != SQLITE_OK) return false;
  readOnly = false;
  return true;
}

void PreferencesStore::Impl::Disconnect() {
  upsert.Reset();
  remove.Reset();
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

int PreferencesStore::Impl::Write(std::string& error) {
  int rc = SQLITE_OK;
  auto fail = [&](int code) {
    error = ErrorText(db, code);
    if (!sqlite3_get_autocommit(db)) ExecNoRows(db, "ROLLBACK");
    return code;
  };
  if (!upsert.stmt &&
      (rc = upsert.Prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", true)) != SQLITE_OK)
    return fail(rc);
  if (!remove.stmt && (rc = remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1", true)) != SQLITE_OK) return fail(rc);

  if ((rc = ExecNoRows(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
  if (wipe && (rc = ExecNoRows(db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);
  for (const std::string& key : dirty) {
    auto it = values.find(key);
    sqlite3_stmt* s = it == values.end() ? remove.stmt : upsert.stmt;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values.end()) {
      const Value& v = it->second;
      sqlite3_bind_text(s, 2, KindName(KindOf(v)), -1, SQLITE_STATIC);
      if (const int32_t* i = std::get_if<int32_t>(&v))
        sqlite3_bind_int64(s, 3, *i);
      else if (const float* f = std::get_if<float>(&v))
        sqlite3_bind_double(s, 3, *f);
      else {
        const std::string& str = std::get<std::string>(v);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  if ((rc = ExecNoRows(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

void PreferencesStore::Impl::BeginOutage() {
  // Numbered across every store of the process, so that whoever reported one outage never
  // mistakes the next one (of this store or of a reopened one) for it.
  static int lastOutage = 0;
  failing = true;
  outage = ++lastOutage;
}

bool PreferencesStore::Impl::MakeRoom() {
  // The journal only grows between checkpoints, and a checkpoint only runs after a commit that
  // succeeded: on a disk with less room than the journal may take (about 4 MB), every save would
  // fail from the moment the journal filled the disk until the game quits. The database file
  // takes the journal's pages in place; it grows only by pages the commits added (new keys).
  return sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK;
}

template <class T>
const T* PreferencesStore::Impl::Find(const std::string& key, const char* wanted) const {
  auto it = values.find(key);
  if (it == values.end()) return nullptr;
  const T* v = std::get_if<T>(&it->second);
  if (!v && kindWarned.insert(key).second)
    Debug::LogWarning("Preference \"" + key + "\" is stored as " + KindName(KindOf(it->second)) + " but read as " +
                      wanted + "; the default is used.");
  return v;
}

PreferencesStore::PreferencesStore() : impl_(std::make_unique<Impl>()) {}

PreferencesStore::~PreferencesStore() { Close(); }

bool PreferencesStore::Open(const std::string& path) {
  Close();
  Impl& m = *impl_;
  m.path = path;
  m.values.clear();
  m.dirty.clear();
  m.wipe = false;
  m.kindWarned.clear();
  m.readOnly = false;
  m.nextReconnect = {};
  m.saveError.clear();
  m.failing = false;
  m.outage = 0;
  const bool backed = OpenDatabase();
  if (!backed) m.BeginOutage();  // the open said why; a failing save adds nothing to it
  return backed;
}

bool PreferencesStore::OpenDatabase() {
  Impl& m = *impl_;
  const std::string& path = m.path;
  std::string error;
  // A file that does not even start like a database is moved before SQLite opens it, so that its
  // journal files are kept exactly as they were.
  int rc = LacksDatabaseHeader(path) ? SQLITE_NOTADB : m.Connect(m.values, error);
  if (rc == SQLITE_OK) return true;
  if (error.empty()) error = "the file is not a database";

  // A good database that cannot be written (a read-only folder, a full disk) still holds the
  // player's progress: play with it rather than starting from nothing or moving it aside.
  if (rc != SQLITE_NOTADB && Exists(path)) {
    std::string readError;
    ValueMap saved;
    if (m.ReadOnly(saved, readError) == SQLITE_OK) {
      m.values = std::move(saved);
      m.readOnly = true;
      m.noDbReason = path + " cannot be written (" + error + ")";
      Debug::LogError("Preferences database " + path + " cannot be opened for writing (" + error +
                      "); playing with the saved progress, but what changes this run cannot be saved. "
                      "Make the data folder writable to keep it.");
      return false;
    }
  }
  if (!Exists(path) || !MeansBrokenFile(rc)) {
    m.noDbReason = path + " cannot be opened: " + error;
    Debug::LogError("Preferences database " + m.noDbReason + ". Settings stay in memory this run; check that the data folder is writable.");
    return false;
  }
  std::string moveError;
  std::string movedTo = MoveAside(path, moveError);
  if (movedTo.empty()) {
    m.noDbReason = path + " cannot be read (" + error + ") and cannot be moved aside (" + moveError + ")";
    Debug::LogError("Preferences database " + m.noDbReason + ". The file is left untouched and settings start on defaults in memory this run.");
    return false;
  }
  if (!moveError.empty()) {
    m.noDbReason = path + " was moved to " + movedTo + " but its journal was not (" + moveError + ")";
    Debug::LogError("Preferences database " + path + " cannot be read (" + error + "); moved it to " + movedTo +
                    ", but " + moveError + ". Settings start on defaults in memory this run; move the leftover files away to recover.");
    return false;
  }
  Debug::LogError("Preferences database " + path + " cannot be read (" + error + "); moved it to " + movedTo +
                  " and started on default settings with a new database.");
  rc = m.Connect(m.values, error);
  if (rc == SQLITE_OK) return true;
  m.noDbReason = "a new " + path + " cannot be created: " + error;
  Debug::LogError("Preferences database " + m.noDbReason + ". Settings stay in memory this run.");
  return false;
}

void PreferencesStore::Close() {
  Impl& m = *impl_;
  if (HasPendingChanges()) Save();
  m.Disconnect();
  // Whatever is still pending has no file to go to any more; it was reported by Save().
  m.dirty.clear();
  m.wipe = false;
  m.noDbReason = "the database was closed";
}

bool PreferencesStore::IsOpen() const { return impl_->db != nullptr; }
bool PreferencesStore::IsReadOnly() const { return impl_->readOnly; }
const std::string& PreferencesStore::SaveError() const { return impl_->saveError; }
const std::string& PreferencesStore::Path() const { return impl_->path; }

int32_t PreferencesStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const int32_t* v = impl_->Find<int32_t>(key, "int");
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
  const float* v = impl_->Find<float>(key, "float");
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const std::string* v = impl_->Find<std::string>(key, "string");
  return v ? *v : defaultValue;
}

void PreferencesStore::SetInt(const std::string& key, int32_t value) {
  impl_->values[key] = value;
  impl_->dirty.insert(key);
}

void PreferencesStore::SetFloat(const std::string& key, float value) {
  impl_->values[key] = value;
  impl_->dirty.insert(key);
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  impl_->values[key] = value;
  impl_->dirty.insert(key);
}

bool PreferencesStore::HasKey(const std::string& key) const { return impl_->values.count(key) != 0; }

void PreferencesStore::DeleteKey(const std::string& key) {
  impl_->values.erase(key);
  impl_->dirty.insert(key);
}

void PreferencesStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->wipe = true;
}

int PreferencesStore::OutageNumber() const { return impl_->outage; }

bool PreferencesStore::HasPendingChanges() const { return impl_->wipe || !impl_->dirty.empty(); }

void PreferencesStore::HoldSaves(bool held) { impl_->held = held; }
bool PreferencesStore::savesHeld() const { return impl_->held; }

bool PreferencesStore::Save() {
  Impl& m = *impl_;
  if (!HasPendingChanges() || m.held) return true;
  if (!m.db && !(m.readOnly && m.Reconnect())) {
    // Open() said why there is no database, once; every setter saving would repeat it.
    m.saveError = m.noDbReason;
    return false;
  }
  std::string error;
  int rc = m.Write(error);
  // A full disk, or a full quota or file size limit (which fail a write as such).
  const bool noRoom = (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE;
  if (noRoom && m.MakeRoom()) {
    error.clear();
    rc = m.Write(error);
  }
  if (rc != SQLITE_OK) {
    m.saveError = m.path + ": " + error;
    // A full disk fails every save until space returns, and the game saves on every pick-up:
    // one line per run of failures, not one per save.
    if (!m.failing) {
      m.BeginOutage();
      Debug::LogError("Preferences not saved to " + m.path + ": " + error +
                      ". Changes stay in memory and later saves try again; free disk space or make the data "
                      "folder writable to keep them.");
    }
    return false;
  }
  if (m.failing) {
    m.failing = false;
    Debug::Log("Preferences saved to " + m.path + " again; the changes kept in memory while saving failed are on disk.");
  }
  m.dirty.clear();
  m.wipe = false;
  m.saveError.clear();
  return true;
}

std::vector<PreferencesStore::Entry> PreferencesStore::AllEntries() const {
  std::vector<Entry> out;
  out.reserve(impl_->values.size());
  for (const auto& [key, value] : impl_->values) out.push_back({key, KindOf(value), ValueText(value)});
  return out;
}

const char* PreferencesStore::KindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
  }
  return "int";
}

namespace {
std::unique_ptr<PreferencesStore>& SharedSlot() {
  // Destroyed at exit, which saves whatever the game left pending.
  static std::unique_ptr<PreferencesStore> slot;
  return slot;
}
}  // namespace

PreferencesStore& PreferencesStore::Shared() {
  auto& slot = SharedSlot();
  if (!slot) {
    slot = std::make_unique<PreferencesStore>();
    slot->Open(DataFolders::DataFile("prefs.db"));
  }
  return *slot;
}

PreferencesStore& PreferencesStore::OpenShared(const std::string& path) {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<PreferencesStore>();
  slot->Open(path);
  return *slot;
}

void PreferencesStore::ResetShared() { SharedSlot().reset(); }

}  // namespace sf
