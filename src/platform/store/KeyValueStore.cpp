#include "platform/store/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, std::string>;
using ValueMap = std::map<std::string, Value>;

// Marks the file as ours ("BUSG"); a SQLite file without it is some other program's database.
constexpr int kApplicationId = 0x42555347;
constexpr int kSchemaVersion = 1;
// Another process holding the lock counts as a failed write (retried later); never stall a frame
// for long waiting on it.
constexpr int kBusyTimeoutMs = 250;

// No declared type on value: BLOB affinity keeps "007" a string and 7 an int, exactly as written.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID;"
    "PRAGMA application_id = 1112888135;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1112888135);

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quote(const std::string& path) {
  return "'" + path + "'";
}

// What a file turned out to be when opened.
enum class FileState {
  Fresh,       // empty database: ours to initialise
  Valid,       // one of our stores; rows loaded
  Invalid,     // not a store we can use: move it aside
  Unreadable,  // couldn't tell (I/O error, locked): leave it alone and retry later
};

// Reads one integer from a single-row query (pragmas, counts).
int QueryInt(sqlite3* db, const char* sql, int* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      *out = sqlite3_column_int(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

FileState Failed(sqlite3* db, int rc, std::string* why) {
  *why = sqlite3_errmsg(db);
  return IsCorruption(rc) ? FileState::Invalid : FileState::Unreadable;
}

// Decides whether db is one of our stores and loads its rows. Only reads: nothing is written to a
// file that may turn out to belong to someone else.
FileState Examine(sqlite3* db, ValueMap* rows, std::string* why) {
  int objects = 0, appId = 0, version = 0;
  if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", &objects); rc != SQLITE_OK)
    return Failed(db, rc, why);
  if (int rc = QueryInt(db, "PRAGMA application_id", &appId); rc != SQLITE_OK)
    return Failed(db, rc, why);
  if (int rc = QueryInt(db, "PRAGMA user_version", &version); rc != SQLITE_OK)
    return Failed(db, rc, why);
  if (objects == 0 && appId == 0 && version == 0) return FileState::Fresh;
  if (appId != kApplicationId) {
    *why = "a SQLite database of another program (application id " + std::to_string(appId) + ")";
    return FileState::Invalid;
  }
  if (version != kSchemaVersion) {
    *why = "unknown save format version " + std::to_string(version);
    return FileState::Invalid;
  }

  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, why);
  rc = sqlite3_step(stmt);
  std::string verdict = rc == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                            : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return Failed(db, rc, why);
  if (verdict != "ok") {
    *why = "integrity check failed: " + verdict;
    return FileState::Invalid;
  }

  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *why = std::string("unexpected tables: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? FileState::Invalid
                                                           : FileState::Unreadable;
  }
  FileState result = FileState::Valid;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", sqlite3_column_bytes(stmt, 0));
    if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        *why = "key " + Quote(key) + " holds an int wider than 32 bits";
        result = FileState::Invalid;
        break;
      }
      (*rows)[key] = static_cast<int>(v);
    } else if (sqlite3_column_type(stmt, 1) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      (*rows)[key] = std::string(text ? text : "", sqlite3_column_bytes(stmt, 1));
    } else {
      *why = "key " + Quote(key) + " holds neither an int nor a string";
      result = FileState::Invalid;
      break;
    }
  }
  if (result == FileState::Valid && rc != SQLITE_DONE) result = Failed(db, rc, why);
  sqlite3_finalize(stmt);
  return result;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames path (and its -wal/-shm companions, which belong to it) to a free
// "<path>.corrupt-<time>[-n]" name. Returns the new name, or "" with *error set.
std::string MoveAside(const std::string& path, std::string* error) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = ec.message();
    return "";
  }
  // A stale WAL left next to a new database would be replayed into it: it goes with its file.
  for (const char* companion : {"-wal", "-shm"}) {
    if (Exists(path + companion)) fs::rename(path + companion, target + companion, ec);
  }
  return target;
}

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

}  // namespace

struct KeyValueStore::Impl {
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

  std::string path;  // empty for an in-memory store
  sqlite3* db = nullptr;
  Statement upsert{nullptr, &sqlite3_finalize};
  Statement erase{nullptr, &sqlite3_finalize};
  Statement eraseAll{nullptr, &sqlite3_finalize};
  Statement begin{nullptr, &sqlite3_finalize};
  Statement commit{nullptr, &sqlite3_finalize};
  Statement rollback{nullptr, &sqlite3_finalize};

  ValueMap values;               // every value, saved or not
  std::set<std::string> dirty;   // keys whose value (or absence) isn't on disk yet
  bool eraseAllPending = false;  // a DeleteAll not on disk yet (applied before dirty keys)
  int batchDepth = 0;
  bool failureReported = false;  // an error line was written for the current run of failures
  bool simulateFailure = false;
  std::optional<std::string> movedAside;

  std::string Name() const { return path.empty() ? std::string(":memory:") : path; }

  ~Impl() {
    Flush();
    Disconnect();
  }

  void Disconnect() {
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    begin.reset();
    commit.reset();
    rollback.reset();
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens the database, moving an invalid file aside, and merges its rows under the values this
  // session already holds. On failure db stays null and *error says why.
  bool Connect(std::string* error) {
    ValueMap rows;
    if (!OpenDatabase(&rows, error)) {
      Disconnect();
      return false;
    }
    if (!eraseAllPending) {
      for (auto& [key, value] : rows)
        if (!dirty.count(key)) values.insert_or_assign(key, std::move(value));
    }
    return true;
  }

  bool OpenDatabase(ValueMap* rows, std::string* error) {
    if (path.empty()) {
      if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK)
        return Fail(error, "cannot open an in-memory database");
      return Initialise(error) && Prepare(error);
    }

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec)
      return Fail(error, "cannot create directory " + Quote(parent.string()) + ": " + ec.message());
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(error, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint (write) into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string why;
    switch (Examine(db, rows, &why)) {
      case FileState::Unreadable:
        return Fail(error, why);
      case FileState::Invalid:
        return ReplaceInvalid(why, rows, error);
      case FileState::Fresh:
        if (!EnableWal(error) || !Initialise(error)) return false;
        break;
      case FileState::Valid:
        if (!EnableWal(error)) return false;
        break;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Prepare(error);
  }

  bool ReplaceInvalid(const std::string& why, ValueMap* rows, std::string* error) {
    Disconnect();
    rows->clear();
    std::string moveError;
    std::string target = MoveAside(path, &moveError);
    if (target.empty()) {
      return Fail(error, "save file " + Quote(path) + " is not a valid store (" + why +
                             ") and could not be moved aside: " + moveError);
    }
    movedAside = target;
    std::string line = "error: save file " + Quote(path) + " is not a valid store (" + why +
                       "); moved it to " + Quote(target) + " and started a new one";
    Log::Error(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    return OpenDatabase(rows, error);
  }

  // WAL: a commit appends to the log, and synchronous=FULL syncs it before COMMIT returns, so a
  // returned write survives a crash of the process and of the machine.
  bool EnableWal(std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (mode != "wal")
      Log::Warning("save file " + Quote(path) + " is not in WAL mode (" + mode +
                   "); writes stay durable but slower");
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return Fail(error, sqlite3_errmsg(db));
    return true;
  }

  bool Initialise(std::string* error) {
    if (sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail(error, "cannot create the store: " + why);
  }

  bool Prepare(std::string* error) {
    struct {
      Statement* stmt;
      const char* sql;
    } all[] = {
        {&upsert,
         "INSERT INTO kv (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&erase, "DELETE FROM kv WHERE key = ?1"},
        {&eraseAll, "DELETE FROM kv"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (auto& [stmt, sql] : all) {
      sqlite3_stmt* raw = nullptr;
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        return Fail(error, sqlite3_errmsg(db));
      stmt->reset(raw);
    }
    return true;
  }

  static bool Fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
  }

  // Steps a prepared statement to completion and leaves it ready for the next use.
  int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  }

  // Writes every unsaved change in one transaction.
  bool WriteAll(std::string* error) {
    int rc = Run(begin.get());
    if (rc == SQLITE_OK && eraseAllPending) rc = Run(eraseAll.get());
    for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
      auto found = values.find(*it);
      if (found == values.end()) {
        rc = Bind(erase.get(), 1, *it);
        if (rc == SQLITE_OK) rc = Run(erase.get());
        continue;
      }
      rc = Bind(upsert.get(), 1, *it);
      if (rc == SQLITE_OK) {
        if (auto* i = std::get_if<int>(&found->second))
          rc = sqlite3_bind_int(upsert.get(), 2, *i);
        else
          rc = Bind(upsert.get(), 2, std::get<std::string>(found->second));
      }
      if (rc == SQLITE_OK) rc = Run(upsert.get());
    }
    if (rc != SQLITE_OK) {
      *error = sqlite3_errmsg(db);
    } else if (simulateFailure) {
      rc = SQLITE_FULL;
      *error = std::string(sqlite3_errstr(SQLITE_FULL)) + " (simulated)";
    } else if ((rc = Run(commit.get())) != SQLITE_OK) {
      *error = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK) return true;
    // A failed statement may or may not have ended the transaction; never leave one open.
    if (!sqlite3_get_autocommit(db)) Run(rollback.get());
    return false;
  }

  // Saves every pending change; outside a batch this runs after each write.
  void Flush() {
    if (batchDepth > 0 || (dirty.empty() && !eraseAllPending)) return;
    std::string error;
    if ((db || Connect(&error)) && WriteAll(&error)) {
      dirty.clear();
      eraseAllPending = false;
      failureReported = false;
      return;
    }
    if (failureReported) return;
    failureReported = true;
    Log::Error("error: could not save to " + Quote(Name()) + " (" + error +
               "); progress is kept for this session and saving is retried on the next write");
  }

  void Put(const std::string& key, Value value) {
    auto found = values.find(key);
    // Rewriting the saved value changes nothing on disk: skip the transaction.
    if (db && found != values.end() && found->second == value && !dirty.count(key)) return;
    values.insert_or_assign(key, std::move(value));
    dirty.insert(key);
    Flush();
  }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path.empty() ? DefaultPath("") : path;
  std::string error;
  if (!impl->Connect(&error)) {
    impl->failureReported = true;
    Log::Error("error: cannot open save file " + Quote(impl->path) + " (" + error +
               "); progress is kept for this session and saving is retried on the next write");
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  std::string error;
  if (!impl->Connect(&error)) {
    impl->failureReported = true;
    Log::Error("error: cannot open an in-memory store (" + error + ")");
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::string KeyValueStore::DataDir(const std::string& dataDirOverride) {
  if (!dataDirOverride.empty()) return dataDirOverride;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / "busgame").string();
  return (fs::path(HomeDir()) / ".local" / "share" / "busgame").string();
}

std::string KeyValueStore::DefaultPath(const std::string& dataDirOverride) {
  return (fs::path(DataDir(dataDirOverride)) / "save.sqlite3").string();
}

int KeyValueStore::GetInt(const std::string& key) const {
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return 0;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : 0;
}

std::string KeyValueStore::GetString(const std::string& key) const {
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return "";
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : "";
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return impl_->values.count(key) > 0;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  impl_->Put(key, value);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  impl_->Put(key, value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  // An absent key is absent on disk too, unless the file was never opened.
  if (!impl_->values.erase(key) && impl_->db) return;
  impl_->dirty.insert(key);
  impl_->Flush();
}

void KeyValueStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->eraseAllPending = true;
  impl_->Flush();
}

void KeyValueStore::Batch(const std::function<void()>& body) {
  // Each level keeps what it started from, so a throwing inner batch undoes only its own writes.
  // Saves are small (hundreds of keys), so a copy is cheaper than tracking an undo log.
  ValueMap values = impl_->values;
  std::set<std::string> dirty = impl_->dirty;
  bool eraseAllPending = impl_->eraseAllPending;
  ++impl_->batchDepth;
  try {
    body();
  } catch (...) {
    --impl_->batchDepth;
    impl_->values = std::move(values);
    impl_->dirty = std::move(dirty);
    impl_->eraseAllPending = eraseAllPending;
    throw;
  }
  --impl_->batchDepth;
  impl_->Flush();
}

std::optional<std::string> KeyValueStore::MovedAsidePath() const {
  return impl_->movedAside;
}

bool KeyValueStore::HasUnsavedChanges() const {
  return !impl_->dirty.empty() || impl_->eraseAllPending;
}

void KeyValueStore::SimulateWriteFailure(bool fail) {
  impl_->simulateFailure = fail;
}

}  // namespace engine
