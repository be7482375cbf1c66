#pragma once
// The save store: typed key-value pairs (32-bit ints and UTF-8 strings) kept in one SQLite file.
//
// Every value also lives in an in-memory map, so reads never touch the disk. Each write is its own
// transaction and is durable once the call returns (WAL, synchronous=FULL). Writes that belong
// together go through Batch(), which commits them in one transaction.
//
// Failure policy, in order of how bad things are:
// - A file that is not a valid store is moved aside to "<path>.corrupt-<YYYYMMDD-HHMMSS>" (with a
//   numeric suffix when that name is taken), reported once, and a new store starts at <path>.
// - A write that fails (disk full, read-only, can't open) keeps the value in memory for the
//   session; one "error: " line is logged per run of failures, and the next write retries by
//   flushing every value still unsaved. The file is never truncated or recreated on a failure.
// - A file that can be read but not written is read (the saved progress shows) and this run's
//   changes stay in memory. SaveStatus() says why for as long as saving doesn't work.
// - A store never writes over a value it has not read. A file that couldn't be read at start is
//   read when it becomes readable, before anything is written; when another program changed the
//   file during the run, its rows are read before the next write. If a key this run changed
//   holds something on disk this run never saw, nothing more is written this run: its changes
//   stay in memory only, and SaveStatus() and the log say so.
// - Changes still unsaved when the store closes are reported in the log.
//
// Single-threaded, like the rest of the engine.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  // Opens (or creates, with parent directories) the store at path, waiting a moment for another
  // program's lock. Never returns null: when the file can't be opened the store runs in memory
  // and keeps retrying on each write.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::string& path);
  // A store backed by an in-memory SQLite database; same semantics as a file store (tests).
  static std::unique_ptr<KeyValueStore> InMemory();

  // The data directory: dataDirOverride when non-empty, else $XDG_DATA_HOME/busgame when
  // XDG_DATA_HOME is absolute, else ~/.local/share/busgame (UserDirs).
  static std::string DataDir(const std::string& dataDirOverride);
  // DataDir(dataDirOverride) + "/save.sqlite3".
  static std::string DefaultPath(const std::string& dataDirOverride);

  ~KeyValueStore();  // flushes anything still unsaved, one last try
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(const std::string& key) const;             // 0 when absent or not an int
  std::string GetString(const std::string& key) const;  // "" when absent or not a string
  bool HasKey(const std::string& key) const;            // holds a value of either type

  // A key holds one value: setting an int replaces a string and the other way round.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Runs body and commits every write made inside it in one transaction. An outermost batch first
  // reads the file again if another program (a second copy of the game) has written it since, so
  // its reads see what the file holds now. A nested Batch joins the
  // outer one (nothing is committed before the outermost body returns). When body throws, the
  // writes it made are undone, in memory too, and the exception propagates.
  void Batch(const std::function<void()>& body);

  // Where a corrupt file was moved on open, if it was.
  std::optional<std::string> MovedAsidePath() const;
  // True while some value is held only in memory because a write failed.
  bool HasUnsavedChanges() const;
  // "" while saving works; otherwise "saves not written: <why>", for the player to see.
  std::string SaveStatus() const;

  // Test hook: while on, every commit fails as if the disk were full.
  void SimulateWriteFailure(bool fail);

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
