// A save that can be read but not written (permissions, a read-only mount): the saved progress
// shows, this run's progress stays in memory, and the store says why. Runs in a child without
// the capabilities that let root write whatever the permissions say, reporting the first failed
// check.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SavedFile.h"
#include "platform/store/StoreTestDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives up reading, writing and searching past the permissions (root has these; nobody else
// does). The process keeps its user, so it still owns the test's folder and file and reaches them
// wherever the temp dir is, even one that only its owner may enter.
bool DropPermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    const __u32 bit = 1u << cap;  // all three are in the first word
    data[0].effective &= ~bit;
    data[0].permitted &= ~bit;
    data[0].inheritable &= ~bit;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

struct ReadOnlyCase {
  const char* name;
  mode_t dirMode, fileMode;
  const char* reason;  // in the status
};

class KeyValueStoreReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {
 protected:
  void TearDown() override {
    chmod(dir_.Dir().c_str(), 0700);
    chmod(path_.c_str(), 0600);
  }
  StoreTestDir dir_;
  std::string path_ = dir_.Path("save.sqlite3");
};

INSTANTIATE_TEST_SUITE_P(
    Saves, KeyValueStoreReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0755, 0444, "the save file"},
                      ReadOnlyCase{"ReadOnlyFolder", 0555, 0644, "the data folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyValueStoreReadOnlyTest, ShowsTheSavedProgressAndKeepsNewProgressInMemory) {
  WriteSavedProgress(path_);
  const std::string before = StoreTestDir::ReadBytes(path_);
  ASSERT_EQ(chmod(dir_.Dir().c_str(), GetParam().dirMode), 0);
  ASSERT_EQ(chmod(path_.c_str(), GetParam().fileMode), 0);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!DropPermissionOverrides()) _exit(100);
    int step = 1;
    auto check = [&](bool ok) {
      if (!ok) _exit(step);
      ++step;
    };
    LogCapture log;
    {
      auto store = KeyValueStore::OpenFile(path_);
      check(store->GetInt("coins") == kSavedCoins);
      check(store->GetInt("levels") == kSavedLevels);
      check(store->GetString("name") == "Ann");
      check(store->SaveStatus().rfind("saves not written: ", 0) == 0);
      check(store->SaveStatus().find(GetParam().reason) != std::string::npos);
      check(store->SaveStatus().find("read-only") != std::string::npos);
      check(log.Count("error: ") == 1);
      CompleteALevel(*store);  // the real balance, plus this run's completion
      check(store->GetInt("coins") == kSavedCoins + 1500);
      check(store->HasUnsavedChanges());
      check(log.Count("error: ") == 1);  // said once
      check(!store->MovedAsidePath());
    }
    check(log.Count("error: saves not written at exit: 2 changes") == 1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "check number " << WEXITSTATUS(status) << " failed";

  chmod(dir_.Dir().c_str(), 0700);
  chmod(path_.c_str(), 0600);
  EXPECT_EQ(StoreTestDir::ReadBytes(path_), before);  // untouched
  for (auto& entry : fs::directory_iterator(dir_.Dir()))
    EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
  EXPECT_EQ(OnDisk::Read(path_).coins, kSavedCoins);
}

}  // namespace
}  // namespace engine
