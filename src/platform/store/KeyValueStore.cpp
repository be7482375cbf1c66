#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/app/UserDirs.h"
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
// At start the game waits longer: a backup or sync tool may hold the file for a moment, and a
// store that could not read the file starts blind.
constexpr int kOpenBusyTimeoutMs = 2500;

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

// Reads every row of the kv table into rows.
FileState ReadRows(sqlite3* db, ValueMap* rows, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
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

// Decides whether db is one of our stores and loads its rows. Only reads: nothing is written to a
// file that may turn out to belong to someone else.
FileState ExamineInside(sqlite3* db, ValueMap* rows, std::string* why, int* dataVersion) {
  int objects = 0, appId = 0, version = 0;
  if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", &objects); rc != SQLITE_OK)
    return Failed(db, rc, why);
  if (int rc = QueryInt(db, "PRAGMA data_version", dataVersion); rc != SQLITE_OK)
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
  return ReadRows(db, rows, why);
}

// Examines db inside one read transaction, so the rows and *dataVersion (which tells later
// whether someone else has written since) describe the same moment.
// *errorCode is SQLite's code for what went wrong (a lock, an I/O error).
FileState Examine(sqlite3* db, ValueMap* rows, std::string* why, int* dataVersion, int* errorCode) {
  if (int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    *errorCode = sqlite3_extended_errcode(db);
    return Failed(db, rc, why);
  }
  FileState state = ExamineInside(db, rows, why, dataVersion);
  *errorCode = sqlite3_extended_errcode(db);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return state;
}

std::optional<Value> Lookup(const ValueMap& map, const std::string& key) {
  auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// "file:" URI for path with the given query ("mode=ro"); the characters a URI gives meaning to
// are escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

bool IsBusy(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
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
  ValueMap known;                // what the file held when this run last read or wrote it
  std::set<std::string> dirty;   // keys whose value (or absence) isn't on disk yet
  bool eraseAllPending = false;  // a DeleteAll not on disk yet (applied before dirty keys)
  bool loaded = false;           // the file's rows have been read (known is meaningful)
  bool memoryOnly = false;       // the file holds changes this run can't merge: never write it
  std::string problem;           // why changes aren't reaching the file; "" while saving works
  int dataVersion = 0;           // PRAGMA data_version when known was last brought up to date
  int batchDepth = 0;
  bool failureReported = false;  // an error line was written for the current run of failures
  bool simulateFailure = false;
  std::optional<std::string> movedAside;

  std::string Name() const { return path.empty() ? std::string(":memory:") : path; }

  ~Impl() {
    Flush();
    Disconnect();
    if (!dirty.empty() || eraseAllPending) {
      Log::Error("error: saves not written at exit: " + std::to_string(dirty.size()) +
                 (dirty.size() == 1 ? " change" : " changes") + " of this run did not reach " +
                 Quote(Name()) + " (" + problem + ")");
    }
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

  // Opens the database, moving an invalid file aside, and reconciles its rows with this run's
  // changes. On failure db stays null and *error says why; a file that can be read but not
  // written still has its rows read, so the saved progress shows.
  bool Connect(std::string* error, int busyTimeoutMs) {
    ValueMap rows;
    int rc = SQLITE_OK;
    if (!OpenDatabase(&rows, error, busyTimeoutMs, &rc)) {
      Disconnect();
      if (!path.empty()) *error = Explain(rc, *error);
      if (!loaded && !path.empty() && !IsBusy(rc)) {
        ValueMap seen;
        if (ReadOnly(&seen, busyTimeoutMs) && !Reconcile(std::move(seen))) *error = problem;
      }
      return false;
    }
    if (!Reconcile(std::move(rows))) {
      Disconnect();
      *error = problem;
      return false;
    }
    return true;
  }

  // Turns a failed open into a reason a player can act on.
  std::string Explain(int rc, const std::string& why) const {
    if (IsBusy(rc)) return "the save file is in use by another program (" + why + ")";
    std::string dir = fs::path(path).parent_path().string();
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
      return "the save file " + Quote(path) + " is read-only";
    if (!dir.empty() && access(dir.c_str(), F_OK) == 0 && access(dir.c_str(), W_OK) != 0)
      return "the data folder " + Quote(dir) + " is read-only";
    return why;
  }

  // Reads the rows of a file that can't be opened for writing. A WAL file that is read-only or
  // sits in a read-only folder needs its -shm, which can't be made there; immutable reading
  // skips that, and is used only when no write-ahead log holds commits the main file lacks.
  bool ReadOnly(ValueMap* rows, int busyTimeoutMs) const {
    if (!fs::is_regular_file(path)) return false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
      std::error_code ec;
      const std::string wal = path + "-wal";
      if (std::string(query) == "immutable=1" && fs::is_regular_file(wal, ec) &&
          fs::file_size(wal, ec) > 0)
        return false;
      sqlite3* ro = nullptr;
      std::string why;
      int version = 0, code = 0;
      FileState state = FileState::Unreadable;
      if (sqlite3_open_v2(FileUri(path, query).c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                          nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(ro, busyTimeoutMs);
        state = Examine(ro, rows, &why, &version, &code);
      }
      sqlite3_close_v2(ro);
      if (state == FileState::Valid || state == FileState::Fresh) return true;
      rows->clear();
      if (state == FileState::Invalid) return false;  // the read-write open deals with it
    }
    return false;
  }

  // Brings the values up to date with rows just read from the file, and decides whether this
  // run's unsaved changes may go on top of them. A change may not replace a value this run never
  // saw: when the file holds, for a changed key, something other than what this run last read
  // there (or, if it never read the file, anything but the same value), the run's changes stay in
  // memory for the rest of the run and saving stops.
  bool Reconcile(ValueMap rows) {
    bool conflict = false;
    if (eraseAllPending) {
      conflict = loaded ? rows != known : !rows.empty();
    } else {
      for (const std::string& key : dirty) {
        std::optional<Value> onDisk = Lookup(rows, key);
        if (onDisk == Lookup(known, key)) continue;
        if (!loaded && onDisk == Lookup(values, key)) continue;  // replaces nothing
        conflict = true;
        break;
      }
      // Keys this run left alone show what the file holds.
      for (auto it = values.begin(); it != values.end();)
        it = !dirty.count(it->first) && !rows.count(it->first) ? values.erase(it) : std::next(it);
      for (auto& [key, value] : rows)
        if (!dirty.count(key)) values.insert_or_assign(key, value);
    }
    if (conflict) {
      memoryOnly = true;
      problem = loaded ? "another copy of the game or another program changed the save during this "
                         "run; this run's progress is kept in memory only"
                       : "the save could not be read when the game started, and it holds progress "
                         "this run never saw; this run's progress is kept in memory only";
      Log::Error("error: saves not written to " + Quote(Name()) + ": " + problem);
      failureReported = true;
    }
    known = std::move(rows);
    loaded = true;
    return !conflict;
  }

  bool OpenDatabase(ValueMap* rows, std::string* error, int busyTimeoutMs, int* rc) {
    if (path.empty()) {
      *rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      if (*rc != SQLITE_OK) return Fail(error, "cannot open an in-memory database");
      return Initialise(error) && Prepare(error);
    }

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec)
      return Fail(error, "cannot create directory " + Quote(parent.string()) + ": " + ec.message());
    *rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (*rc != SQLITE_OK) return Fail(error, db ? sqlite3_errmsg(db) : sqlite3_errstr(*rc));
    if (sqlite3_db_readonly(db, "main") == 1) {
      *rc = SQLITE_READONLY;
      return Fail(error, "the save file is read-only");
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint (write) into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string why;
    switch (Examine(db, rows, &why, &dataVersion, rc)) {
      case FileState::Unreadable:
        return Fail(error, why);
      case FileState::Invalid:
        return ReplaceInvalid(why, rows, error, busyTimeoutMs, rc);
      case FileState::Fresh:
        if (!EnableWal(error) || !Initialise(error)) return false;
        break;
      case FileState::Valid:
        if (!EnableWal(error)) return false;
        break;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Prepare(error);
  }

  bool ReplaceInvalid(const std::string& why, ValueMap* rows, std::string* error, int busyTimeoutMs,
                      int* rc) {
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
    return OpenDatabase(rows, error, busyTimeoutMs, rc);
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

  // Writes every unsaved change in one transaction. When someone else has committed since this
  // run last looked, their rows are read first and reconciled (see Reconcile).
  bool WriteAll(std::string* error) {
    int rc = Run(begin.get());
    if (rc == SQLITE_OK && !path.empty()) {
      int version = 0;
      rc = QueryInt(db, "PRAGMA data_version", &version);
      if (rc == SQLITE_OK && version != dataVersion) {
        ValueMap rows;
        std::string why;
        if (ReadRows(db, &rows, &why) != FileState::Valid) {
          rc = SQLITE_ERROR;
          *error = why;
        } else if (!Reconcile(std::move(rows))) {
          Run(rollback.get());
          *error = problem;
          return false;
        }
        dataVersion = version;
      }
    }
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
      if (error->empty()) *error = sqlite3_errmsg(db);
    } else if (simulateFailure) {
      rc = SQLITE_FULL;
      *error = std::string(sqlite3_errstr(SQLITE_FULL)) + " (simulated)";
    } else if ((rc = Run(commit.get())) != SQLITE_OK) {
      *error = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK) {
      if (eraseAllPending) known.clear();
      for (const std::string& key : dirty) {
        if (auto found = values.find(key); found != values.end())
          known.insert_or_assign(key, found->second);
        else
          known.erase(key);
      }
      return true;
    }
    // A failed statement may or may not have ended the transaction; never leave one open.
    if (!sqlite3_get_autocommit(db)) Run(rollback.get());
    return false;
  }

  // Brings the values up to date when another program (a second copy of the game) has committed
  // since this run last looked, so that a batch computes from what the file holds now.
  void Refresh() {
    if (!db || path.empty() || memoryOnly || batchDepth > 0) return;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    int version = 0;
    ValueMap rows;
    std::string why;
    const bool read = QueryInt(db, "PRAGMA data_version", &version) == SQLITE_OK &&
                      version != dataVersion && ReadRows(db, &rows, &why) == FileState::Valid;
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!read) return;
    dataVersion = version;
    if (!Reconcile(std::move(rows))) Disconnect();
  }

  // Saves every pending change; outside a batch this runs after each write.
  void Flush() {
    if (batchDepth > 0 || memoryOnly || (dirty.empty() && !eraseAllPending)) return;
    std::string error;
    if ((db || Connect(&error, kBusyTimeoutMs)) && WriteAll(&error)) {
      dirty.clear();
      eraseAllPending = false;
      failureReported = false;
      problem.clear();
      return;
    }
    if (memoryOnly) return;  // Reconcile said why
    problem = error;
    if (failureReported) return;
    failureReported = true;
    Log::Error("error: could not save to " + Quote(Name()) + " (" + error +
               "); progress is kept for this session and saving is retried on the next write");
  }

  void Put(const std::string& key, Value value) {
    auto found = values.find(key);
    // Rewriting the saved value changes nothing on disk: skip the transaction.
    if (loaded && found != values.end() && found->second == value && !dirty.count(key)) return;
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
  if (!impl->Connect(&error, kOpenBusyTimeoutMs) && !impl->memoryOnly) {
    impl->failureReported = true;
    impl->problem = error;
    Log::Error("error: cannot open save file " + Quote(impl->path) + " for writing (" + error +
               (impl->loaded ? "); the saved progress is shown, this run's" : "); this run's") +
               " progress is kept in memory and saving is retried on the next write");
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  std::string error;
  if (!impl->Connect(&error, kBusyTimeoutMs)) {
    impl->failureReported = true;
    impl->problem = error;
    Log::Error("error: cannot open an in-memory store (" + error + ")");
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::string KeyValueStore::DataDir(const std::string& dataDirOverride) {
  if (!dataDirOverride.empty()) return dataDirOverride;
  return (fs::path(UserDirs::DataHome()) / "busgame").string();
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
  // An absent key is absent on disk too, unless the file was never read.
  if (!impl_->values.erase(key) && impl_->loaded) return;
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
  impl_->Refresh();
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

std::string KeyValueStore::SaveStatus() const {
  return impl_->problem.empty() ? std::string() : "saves not written: " + impl_->problem;
}

bool KeyValueStore::HasUnsavedChanges() const {
  return !impl_->dirty.empty() || impl_->eraseAllPending;
}

void KeyValueStore::SimulateWriteFailure(bool fail) {
  impl_->simulateFailure = fail;
}

}  // namespace engine
