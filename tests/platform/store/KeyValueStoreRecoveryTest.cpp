// What the store does with files it can't use and disks it can't write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void MakeSqlite(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store with enough rows to span several pages; closed, so all of it is in the main file.
void MakeStore(const std::string& path) {
  auto store = KeyValueStore::OpenFile(path);
  store->Batch([&] {
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(64, 'v'));
  });
}

// "<path>.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-<n>".
bool IsAsideName(const std::string& aside, const std::string& path) {
  const std::string prefix = path + ".corrupt-";
  if (aside.rfind(prefix, 0) != 0) return false;
  const std::string rest = aside.substr(prefix.size());
  auto digits = [&](size_t from, size_t count) {
    if (rest.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
      if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
  };
  if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
  if (rest.size() == 15) return true;
  return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

struct CorruptCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

class KeyValueStoreCorruptTest : public ::testing::TestWithParam<CorruptCase> {
 protected:
  StoreTestDir dir_;
  std::string path_ = dir_.Path("save.sqlite3");
};

INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueStoreCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](const std::string& p) {
                      std::string bytes(8192, '\0');
                      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 + 7);
                      StoreTestDir::WriteBytes(p, bytes);
                    }},
        CorruptCase{"Text", [](const std::string& p) { StoreTestDir::WriteBytes(p, "coins=5\n"); }},
        CorruptCase{"OtherProgramsDatabase",
                    [](const std::string& p) {
                      MakeSqlite(p,
                                 "CREATE TABLE players (name TEXT); "
                                 "INSERT INTO players VALUES ('someone else''s data');");
                    }},
        CorruptCase{"OurTableWithoutOurId",
                    [](const std::string& p) {
                      MakeSqlite(p, "CREATE TABLE kv (key TEXT PRIMARY KEY, value);");
                    }},
        CorruptCase{"DamagedPage",
                    [](const std::string& p) {
                      MakeStore(p);
                      std::string bytes = StoreTestDir::ReadBytes(p);
                      ASSERT_GT(bytes.size(), 3 * 4096u);
                      for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = char(0xA5);
                      StoreTestDir::WriteBytes(p, bytes);
                    }},
        CorruptCase{"Truncated",
                    [](const std::string& p) {
                      MakeStore(p);
                      std::string bytes = StoreTestDir::ReadBytes(p);
                      StoreTestDir::WriteBytes(p, bytes.substr(0, bytes.size() / 2 + 100));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyValueStoreCorruptTest, IsMovedAsideIntactReportedOnceAndReplaced) {
  GetParam().make(path_);
  const std::string original = StoreTestDir::ReadBytes(path_);
  ASSERT_FALSE(original.empty());

  LogCapture log;
  ::testing::internal::CaptureStderr();
  auto store = KeyValueStore::OpenFile(path_);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(store->MovedAsidePath());
  const std::string aside = *store->MovedAsidePath();
  EXPECT_TRUE(IsAsideName(aside, path_)) << aside;
  EXPECT_EQ(StoreTestDir::ReadBytes(aside), original);

  ASSERT_EQ(log.Count("error: "), 1) << ::testing::PrintToString(log.Lines());
  const std::string line = log.Lines()[0];
  EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
  EXPECT_NE(line.find(path_ + "'"), std::string::npos) << line;
  EXPECT_NE(line.find(aside), std::string::npos) << line;
  EXPECT_NE(stderrText.find(line), std::string::npos) << stderrText;

  // A fresh, working store at the original path, which opens cleanly next time.
  EXPECT_FALSE(store->HasKey("key1"));
  store->SetInt("coins", 3);
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  log.Clear();
  auto reopened = KeyValueStore::OpenFile(path_);
  EXPECT_FALSE(reopened->MovedAsidePath());
  EXPECT_EQ(reopened->GetInt("coins"), 3);
  EXPECT_FALSE(log.Contains("error: "));
  EXPECT_EQ(StoreTestDir::ReadBytes(aside), original);
}

// A damaged save with its write-ahead log and shared-memory file beside it: all three move aside
// together. A log left at the old name would be replayed into the new, empty save.
TEST(KeyValueStoreCorrupt, TheWalAndShmGoAsideWithTheirFile) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  {
    // The files of a running game: its last commit still in the log, not yet in the main file.
    const std::string live = dir.Path("live.sqlite3");
    MakeStore(live);
    auto store = KeyValueStore::OpenFile(live);
    store->SetInt("old1", 1);
    for (const char* companion : {"", "-wal", "-shm"})
      fs::copy_file(live + companion, path + companion);
  }
  // Pages of the main file damaged (the log can't stand in for all of them).
  std::string damaged = StoreTestDir::ReadBytes(path);
  ASSERT_GT(damaged.size(), 6 * 4096u);
  for (size_t page = 2; page < 6; ++page)
    for (size_t i = page * 4096; i < page * 4096 + 200; ++i) damaged[i] = char(0xA5);
  StoreTestDir::WriteBytes(path, damaged);
  const std::string wal = StoreTestDir::ReadBytes(path + "-wal");
  ASSERT_FALSE(wal.empty());

  LogCapture log;
  ::testing::internal::CaptureStderr();
  auto store = KeyValueStore::OpenFile(path);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(store->MovedAsidePath());
  const std::string aside = *store->MovedAsidePath();
  EXPECT_TRUE(StoreTestDir::ReadBytes(aside) == damaged);
  EXPECT_TRUE(StoreTestDir::ReadBytes(aside + "-wal") == wal);
  EXPECT_TRUE(fs::exists(aside + "-shm"));  // its index of the log (SQLite may have rebuilt it)
  EXPECT_FALSE(store->HasKey("old1"));
  store->SetInt("new", 1);
  store.reset();
  auto reopened = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(reopened->MovedAsidePath());
  EXPECT_EQ(reopened->GetInt("new"), 1);
  EXPECT_FALSE(reopened->HasKey("old1"));
}

TEST(KeyValueStoreCorrupt, ASecondCorruptFileNeverOverwritesTheFirst) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  LogCapture log;
  ::testing::internal::CaptureStderr();
  StoreTestDir::WriteBytes(path, "first garbage");
  auto first = KeyValueStore::OpenFile(path)->MovedAsidePath();
  StoreTestDir::WriteBytes(path, "second garbage");  // usually within the same second
  auto second = KeyValueStore::OpenFile(path)->MovedAsidePath();
  ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(StoreTestDir::ReadBytes(*first), "first garbage");
  EXPECT_EQ(StoreTestDir::ReadBytes(*second), "second garbage");
}

TEST(KeyValueStoreCorrupt, AnEmptyFileIsANewStoreNotACorruptOne) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  StoreTestDir::WriteBytes(path, "");
  LogCapture log;
  auto store = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(store->MovedAsidePath());
  EXPECT_FALSE(log.Contains("error: "));
  store->SetInt("coins", 1);
  EXPECT_EQ(KeyValueStore::OpenFile(path)->GetInt("coins"), 1);
}

// The data dir can't be created (a file is in the way): the session keeps going in memory and
// everything lands once the path becomes usable.
TEST(KeyValueStoreOpenFailure, RunsInMemoryAndSavesEverythingOnceThePathWorks) {
  StoreTestDir dir;
  const std::string blocker = dir.Path("busgame");
  StoreTestDir::WriteBytes(blocker, "not a directory");
  const std::string path = blocker + "/save.sqlite3";

  LogCapture log;
  auto store = KeyValueStore::OpenFile(path);
  store->SetInt("coins", 7);
  store->SetString("bus", "green");
  store->DeleteKey("never there");
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(store->GetString("bus"), "green");
  EXPECT_TRUE(store->HasUnsavedChanges());
  ASSERT_EQ(log.Count("error: "), 1) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Lines()[0].rfind("error: ", 0), 0u);
  EXPECT_NE(log.Lines()[0].find(path), std::string::npos);
  EXPECT_EQ(StoreTestDir::ReadBytes(blocker), "not a directory");  // the culprit is left alone

  fs::remove(blocker);
  store->SetInt("level", 2);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(log.Count("error: "), 1);

  auto reopened = KeyValueStore::OpenFile(path);
  EXPECT_EQ(reopened->GetInt("coins"), 7);
  EXPECT_EQ(reopened->GetString("bus"), "green");
  EXPECT_EQ(reopened->GetInt("level"), 2);
}

// A real failing disk: the file size limit makes the WAL append fail with an I/O error, exactly
// as a full disk would. Runs in a child so the limit can't touch the test runner's own files.
TEST(KeyValueStoreDiskFull, FailedWritesAreKeptAndLandWhenSpaceReturns) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int step = 1;
    auto check = [&](bool ok) {
      if (!ok) _exit(step);
      ++step;
    };
    signal(SIGXFSZ, SIG_IGN);
    LogCapture log;
    auto store = KeyValueStore::OpenFile(path);
    store->SetInt("saved", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = std::max(fs::file_size(path), fs::file_size(path + "-wal"));
    setrlimit(RLIMIT_FSIZE, &tight);

    store->SetString("big", std::string(64 * 1024, 'b'));
    store->SetInt("more", 2);
    check(store->HasUnsavedChanges());
    check(store->GetString("big").size() == 64 * 1024);
    check(store->GetInt("more") == 2);
    check(log.Count("error: ") == 1);

    setrlimit(RLIMIT_FSIZE, &limit);
    store->SetInt("after", 3);
    check(!store->HasUnsavedChanges());
    check(log.Count("error: ") == 1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "check number " << WEXITSTATUS(status) << " failed";

  auto store = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(store->MovedAsidePath());
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_EQ(store->GetString("big"), std::string(64 * 1024, 'b'));
  EXPECT_EQ(store->GetInt("more"), 2);
  EXPECT_EQ(store->GetInt("after"), 3);
}

}  // namespace
}  // namespace engine
