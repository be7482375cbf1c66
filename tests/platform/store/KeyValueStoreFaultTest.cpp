// Files that fail to open, read, write or sync, through a fault-injecting VFS and a real second
// process holding a lock. A store that could not read the file must never write over it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SavedFile.h"
#include "platform/store/StoreTestDir.h"

namespace engine {
namespace {

using Op = FaultVfs::Op;

// The file can't be opened or read at start; it becomes readable during play.
class KeyValueStoreBlindStartTest : public ::testing::TestWithParam<Op> {
 protected:
  void SetUp() override { WriteSavedProgress(path_); }

  // Opens the store while the fault is on, then lifts it.
  std::unique_ptr<KeyValueStore> OpenBlind() {
    vfs_.Fail(GetParam(), true);
    auto store = KeyValueStore::OpenFile(path_);
    EXPECT_GT(vfs_.Failures(GetParam()), 0);
    EXPECT_EQ(store->GetInt("coins"), 0);  // it saw nothing
    EXPECT_NE(store->SaveStatus(), "");
    return store;
  }

  StoreTestDir dir_;
  std::string path_ = dir_.Path("save.sqlite3");
  LogCapture log_;
  FaultVfs vfs_;
};

INSTANTIATE_TEST_SUITE_P(Faults, KeyValueStoreBlindStartTest, ::testing::Values(Op::Open, Op::Read),
                         [](const auto& info) { return info.param == Op::Open ? "Open" : "Read"; });

// The data loss of a level completed on a blind start: 0 + 1500 must never replace 8000.
TEST_P(KeyValueStoreBlindStartTest, ProgressMadeFromDefaultsNeverReplacesTheSavedProgress) {
  auto store = OpenBlind();
  CompleteALevel(*store);  // while the file is still unreadable
  vfs_.FailAll(false);
  store->SetInt("control", 1);                 // the next write finds the file readable
  EXPECT_EQ(store->GetInt("coins"), 1500);     // this run's progress, in memory
  EXPECT_EQ(store->GetString("name"), "Ann");  // keys this run left alone show the file
  EXPECT_NE(store->SaveStatus().find("saves not written: "), std::string::npos);
  EXPECT_NE(store->SaveStatus().find("memory only"), std::string::npos) << store->SaveStatus();
  CompleteALevel(*store);
  EXPECT_TRUE(store->HasUnsavedChanges());
  store.reset();
  EXPECT_TRUE(log_.Contains("error: saves not written at exit"))
      << ::testing::PrintToString(log_.Lines());

  OnDisk disk = OnDisk::Read(path_);
  EXPECT_EQ(disk.coins, kSavedCoins);
  EXPECT_EQ(disk.levels, kSavedLevels);
  EXPECT_EQ(disk.name, "Ann");
}

// Nothing to reconcile: the file is read before the first write lands, and both survive.
TEST_P(KeyValueStoreBlindStartTest, ReadsTheFileFirstWhenItBecomesReadable) {
  auto store = OpenBlind();
  store->SetString("newKey", "this run");
  store->SetInt("control", 1);  // the same value as on disk replaces nothing
  vfs_.FailAll(false);
  store->SetInt("another", 2);
  EXPECT_EQ(store->GetInt("coins"), kSavedCoins);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(store->SaveStatus(), "");
  CompleteALevel(*store);  // now from the real balance
  store.reset();
  EXPECT_FALSE(log_.Contains("at exit"));

  auto reopened = KeyValueStore::OpenFile(path_);
  EXPECT_EQ(reopened->GetInt("coins"), kSavedCoins + 1500);
  EXPECT_EQ(reopened->GetString("newKey"), "this run");
  EXPECT_EQ(reopened->GetInt("another"), 2);
  EXPECT_FALSE(reopened->MovedAsidePath());
}

// Write and sync faults during play: the values stay in memory and land when the disk recovers.
class KeyValueStoreWriteFaultTest : public KeyValueStoreBlindStartTest {};

INSTANTIATE_TEST_SUITE_P(Faults, KeyValueStoreWriteFaultTest,
                         ::testing::Values(Op::Write, Op::Sync), [](const auto& info) {
                           return info.param == Op::Write ? "Write" : "Sync";
                         });

TEST_P(KeyValueStoreWriteFaultTest, FailedCommitsAreKeptAndLandLater) {
  auto store = KeyValueStore::OpenFile(path_);
  ASSERT_EQ(store->GetInt("coins"), kSavedCoins);
  vfs_.Fail(GetParam(), true);
  CompleteALevel(*store);
  CompleteALevel(*store);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_NE(store->SaveStatus(), "");
  EXPECT_EQ(log_.Count("error: "), 1) << ::testing::PrintToString(log_.Lines());
  vfs_.Fail(GetParam(), false);
  store->SetInt("control", 0);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(store->SaveStatus(), "");
  store.reset();

  OnDisk disk = OnDisk::Read(path_);
  EXPECT_EQ(disk.coins, kSavedCoins + 3000);
  EXPECT_EQ(disk.levels, kSavedLevels + 2);
}

// The last flush at exit fails: the log says what was not saved.
TEST_P(KeyValueStoreWriteFaultTest, AFailedFlushAtExitIsReported) {
  auto store = KeyValueStore::OpenFile(path_);
  vfs_.Fail(GetParam(), true);
  CompleteALevel(*store);
  log_.Clear();
  store.reset();
  ASSERT_EQ(log_.Count("error: saves not written at exit: 2 changes"), 1)
      << ::testing::PrintToString(log_.Lines());
  EXPECT_NE(log_.Lines()[0].find(path_), std::string::npos);
  vfs_.FailAll(false);
  EXPECT_EQ(OnDisk::Read(path_).coins, kSavedCoins);
}

// Another process holds a lock on the whole file, as a backup or sync tool may. The child takes
// the lock, says so on the pipe, and lets go when the parent writes to it.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(path.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      if (read(release[0], &c, 1) < 0) _exit(1);
      _exit(0);  // exiting lets go of the lock
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    if (read(ready[0], &c, 1) != 1) throw std::runtime_error("lock holder failed");
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  void Release() {
    if (pid_ <= 0) return;
    char c = 1;
    if (write(release_, &c, 1) != 1) ADD_FAILURE() << "the lock holder is gone";
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

TEST(KeyValueStoreLocked, ALockHeldBrieflyAtStartIsWaitedFor) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  WriteSavedProgress(path);
  LockHolder holder(path);
  // The lock goes once the store waits for it, however long the machine took to get there.
  FaultVfs vfs;
  int waits = 0;
  vfs.OnBusyWait([&] {
    if (waits++ == 0) holder.Release();
  });
  auto store = KeyValueStore::OpenFile(path);
  EXPECT_GT(waits, 0) << "the lock was in the way";
  EXPECT_EQ(store->GetInt("coins"), kSavedCoins);
  EXPECT_EQ(store->SaveStatus(), "");
}

TEST(KeyValueStoreLocked, ALockHeldThroughTheStartNeverCostsTheSavedProgress) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  WriteSavedProgress(path);
  LogCapture log;
  LockHolder holder(path);
  auto store = KeyValueStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_NE(store->SaveStatus().find("in use by another program"), std::string::npos)
      << store->SaveStatus();
  CompleteALevel(*store);
  holder.Release();
  store->SetInt("control", 1);
  EXPECT_TRUE(store->HasUnsavedChanges());
  store.reset();

  OnDisk disk = OnDisk::Read(path);
  EXPECT_EQ(disk.coins, kSavedCoins);
  EXPECT_EQ(disk.levels, kSavedLevels);
}

}  // namespace
}  // namespace engine
