// The game's two writes that belong together, under SIGKILL at random moments: a purchase (coins
// and the bus key) and a level completion (coins and the mode's progress). A child plays them in a
// loop on a real save, through the menu's Buy operation and the unlock rule; the parent kills it,
// reopens the save and checks that neither ever lands half: coins + 10000 x "Bus_1" +
// 20000 x "Truck2" - 1500 x (progress - 1, over the modes) stays what it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

#include "MenuFixture.h"
#include "gameplay/SavedProgress.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestDir.h"

namespace menu_test {
namespace {

constexpr int kStartCoins = 100000;
constexpr const char* kModeKeys[] = {SavedProgress::levels, SavedProgress::levels1,
                                     SavedProgress::levels2};

int Worth(const engine::KeyValueStore& store) {
  int worth = store.GetInt(SavedProgress::coins) + 10000 * (store.GetInt("Bus_1") == 1) +
              20000 * (store.GetInt("Truck2") == 1);
  for (const char* key : kModeKeys) worth -= 1500 * (std::max(store.GetInt(key), 1) - 1);
  return worth;
}

// The child: steps chosen by a seeded draw, each reported on fd once it returned: complete the
// furthest open level of a mode, or buy bus 2 or 3 through the menu. To go on for ever it takes
// completed modes and bought buses back in batches of its own, which keep the sum.
[[noreturn]] void Play(const std::string& path, int fd, unsigned seed) {
  auto store = engine::KeyValueStore::OpenFile(path);
  MenuWorld w;
  w.engine().SetStore(store.get());
  w.OpenAsReturningPlayer();
  std::mt19937 random(seed);
  for (int i = 0; i < 1000000; ++i) {
    const int step = std::uniform_int_distribution<int>(0, 4)(random);
    if (step < 3) {
      const int mode = 1 + step;
      const char* key = kModeKeys[mode - 1];
      const int v = store->GetInt(key);
      if (v < 5) {
        SavedProgress::UnlockLevel(*store, mode, std::max(v, 1));
      } else {
        store->Batch([&] {
          store->SetInt(key, 0);
          store->SetInt(SavedProgress::coins, store->GetInt(SavedProgress::coins) - 4 * 1500);
        });
      }
    } else {
      Menu_Manager::carNumber = step - 1;
      const char* busKey = Menu_Manager::carNumber == 2 ? "Bus_1" : "Truck2";
      const int price = Menu_Manager::carNumber == 2 ? 10000 : 20000;
      if (store->GetInt(busKey) == 1) {
        store->Batch([&] {
          store->SetInt(busKey, 0);
          store->SetInt(SavedProgress::coins, store->GetInt(SavedProgress::coins) + price);
        });
      } else {
        w.Call("BuyMethod");
      }
    }
    w.Frames(1);
    if (write(fd, &i, sizeof i) != sizeof i) _exit(1);
  }
  _exit(0);
}

// Starts the child and kills it once it has reported `after` steps and `delayUs` more have passed
// (so the kill lands anywhere in the step that follows).
void RunAndKill(const std::string& path, unsigned seed, int after, int delayUs) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Play(path, fds[1], seed);
  }
  close(fds[1]);
  int reports = 0, i = 0;
  for (;;) {
    ssize_t n = read(fds[0], &i, sizeof i);
    if (n < 0 && errno == EINTR) continue;
    if (n != sizeof i) break;
    if (++reports == after) {
      usleep(static_cast<useconds_t>(delayUs));
      kill(child, SIGKILL);
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself after " << reports << " steps";
}

TEST(SavedProgressCrash, PurchasesAndCompletionsNeverLandHalfUnderSigkill) {
  engine::StoreTestDir dir;
  const std::string path = dir.Path("save.sqlite3");
  engine::KeyValueStore::OpenFile(path)->SetInt(SavedProgress::coins, kStartCoins);
  std::mt19937 random(13);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    RunAndKill(path, static_cast<unsigned>(round),
               std::uniform_int_distribution<int>(5, 30)(random),
               std::uniform_int_distribution<int>(0, 3000)(random));
    auto store = engine::KeyValueStore::OpenFile(path);
    ASSERT_FALSE(store->MovedAsidePath());
    ASSERT_EQ(Worth(*store), kStartCoins)
        << "coins " << store->GetInt(SavedProgress::coins) << ", Bus_1 " << store->GetInt("Bus_1")
        << ", Truck2 " << store->GetInt("Truck2") << ", progress " << store->GetInt(kModeKeys[0])
        << " " << store->GetInt(kModeKeys[1]) << " " << store->GetInt(kModeKeys[2]);
  }
}

}  // namespace
}  // namespace menu_test
