// A child process writes and reports each write that returned; the parent SIGKILLs it mid-stream
// and reopens the file. Every reported write must be there, and no batch may be torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestDir.h"

namespace engine {
namespace {

constexpr int kReportsBeforeKill = 200;

// Runs writeStep(store, i) for i = 0, 1, ... in a child, which reports i after each call returns.
// Kills the child once kReportsBeforeKill reports arrived and returns every report received.
std::vector<int> RunAndKill(const std::string& path,
                            const std::function<void(KeyValueStore&, int)>& writeStep) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    auto store = KeyValueStore::OpenFile(path);
    for (int i = 0; i < 1000000; ++i) {
      writeStep(*store, i);
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<int> reported;
  bool killed = false;
  int i = 0;
  for (;;) {
    ssize_t n = read(fds[0], &i, sizeof i);
    if (n < 0 && errno == EINTR) continue;
    if (n != sizeof i) break;  // EOF: the child is gone and the pipe is drained
    reported.push_back(i);
    if (!killed && static_cast<int>(reported.size()) == kReportsBeforeKill) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return reported;
}

TEST(KeyValueStoreCrash, EveryReturnedWriteSurvivesSigkill) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  std::vector<int> reported = RunAndKill(
      path, [](KeyValueStore& store, int i) { store.SetInt("k" + std::to_string(i), i); });
  ASSERT_GE(reported.size(), static_cast<size_t>(kReportsBeforeKill));

  auto store = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(store->MovedAsidePath());
  for (int i : reported) {
    ASSERT_TRUE(store->HasKey("k" + std::to_string(i))) << "lost write " << i;
    EXPECT_EQ(store->GetInt("k" + std::to_string(i)), i);
  }
}

TEST(KeyValueStoreCrash, ABatchSurvivesWholeOrNotAtAll) {
  StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  std::vector<int> reported = RunAndKill(path, [](KeyValueStore& store, int i) {
    // A purchase: coins and the bus key move together.
    store.Batch([&] {
      store.SetInt("coins", i);
      store.SetString("bus", "bus" + std::to_string(i));
    });
  });
  ASSERT_GE(reported.size(), static_cast<size_t>(kReportsBeforeKill));

  auto store = KeyValueStore::OpenFile(path);
  EXPECT_FALSE(store->MovedAsidePath());
  EXPECT_GE(store->GetInt("coins"), reported.back());
  EXPECT_EQ(store->GetString("bus"), "bus" + std::to_string(store->GetInt("coins")));
}

}  // namespace
}  // namespace engine
