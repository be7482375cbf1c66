// The save under the real game. A kill loop: the headless game plays levels on one save and is
// killed with SIGKILL at seeded random moments; after every run the save must open as a valid
// store, must not have been moved aside, and no progress or coins may have gone backwards. And two
// copies of the game on one save at once: neither loses the other's completed progress, and one
// that cannot merge says so.
//
// BUSGAME_KILLS (default 3) sets how many kills the loop makes, BUSGAME_KILL_SEED (default 1) its
// seed and BUSGAME_DURABILITY_BINARY the game to run (default: the built one); `make durability`
// runs 200 kills on the release build.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "platform/store/StoreTestDir.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kModeKeys = {"levels", "levels1", "levels2"};

struct Save {
  bool exists = false;
  std::string problem;  // "" when the file is a valid store
  std::array<int, 3> progress{};
  int worth = 0;  // coins + the price of every bus bought
  int coins = 0;
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::string GameBinary() {
  const char* v = std::getenv("BUSGAME_DURABILITY_BINARY");
  return v && *v ? v : BUSGAME_BINARY;
}

// Reads the save without writing anything into it.
Save ReadSave(const std::string& path) {
  Save save;
  if (!fs::exists(path)) return save;
  save.exists = true;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(("file:" + path + "?mode=ro").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    save.problem = "cannot open";
    sqlite3_close(db);
    return save;
  }
  auto query = [&](const std::string& sql) -> std::string {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  };
  auto intKey = [&](const std::string& key) {
    const std::string v = query("SELECT value FROM kv WHERE key = '" + key + "'");
    return v == "<none>" ? 0 : std::atoi(v.c_str());
  };
  const std::string check = query("PRAGMA integrity_check");
  const std::string appId = query("PRAGMA application_id");
  const std::string tables = query("SELECT count(*) FROM sqlite_schema");
  if (tables == "0") {
    // Created but not yet set up: an empty store.
  } else if (check != "ok") {
    save.problem = "integrity check: " + check;
  } else if (appId != "1112888135") {
    save.problem = "application id " + appId;
  } else {
    for (std::size_t m = 0; m < kModeKeys.size(); ++m) save.progress[m] = intKey(kModeKeys[m]);
    save.coins = intKey("coins");
    save.worth = save.coins + 10000 * (intKey("Bus_1") == 1) + 20000 * (intKey("Truck2") == 1);
  }
  sqlite3_close(db);
  return save;
}

bool AnyMovedAside(const std::string& dir) {
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

std::vector<std::string> LevelArgs(int mode, int level, const std::string& dataDir) {
  return {"--headless", "--autopilot",         "--mode",     std::to_string(mode),
          "--level",    std::to_string(level), "--data-dir", dataDir};
}

TEST(SaveDurability, SigkillAtRandomMomentsNeverCostsProgressOrCoins) {
  const int kills = EnvInt("BUSGAME_KILLS", 3);
  std::mt19937 random(static_cast<unsigned>(EnvInt("BUSGAME_KILL_SEED", 1)));
  auto data = std::make_unique<engine::StoreTestDir>();
  std::string path = data->Path("save.sqlite3");
  Save last;
  int killed = 0, runs = 0, lost = 0, fullLines = 0;
  while (killed < kills && runs < 4 * kills + 4) {
    // The next open level of a mode; a fresh save once every mode is done.
    const int mode = 1 + runs % 3;
    if (std::all_of(last.progress.begin(), last.progress.end(), [](int v) { return v >= 5; })) {
      data = std::make_unique<engine::StoreTestDir>();
      path = data->Path("save.sqlite3");
      last = {};
    }
    const int level = std::min(std::max(last.progress[mode - 1], 1), 5);
    ++runs;
    RunningProgram game = StartProgram(GameBinary(), LevelArgs(mode, level, data->Dir()));
    // The first run goes to the end and counts its lines; later ones die anywhere in theirs.
    const int killAt = fullLines ? std::uniform_int_distribution<int>(1, fullLines)(random) : -1;
    const int delayUs = std::uniform_int_distribution<int>(0, 20000)(random);
    std::string line;
    int lines = 0;
    bool sent = false;
    while (ReadLine(game, line)) {
      if (++lines == killAt) {
        usleep(static_cast<useconds_t>(delayUs));
        kill(game.pid, SIGKILL);
        sent = true;
        break;
      }
    }
    ProgramResult result = Finish(game);
    if (!fullLines) fullLines = lines;
    if (sent && result.exitCode == 128 + SIGKILL) ++killed;

    Save now = ReadSave(path);
    SCOPED_TRACE("run " + std::to_string(runs) + ": mode " + std::to_string(mode) + " level " +
                 std::to_string(level) +
                 (sent ? ", killed at line " + std::to_string(killAt) : ""));
    ASSERT_EQ(now.problem, "");
    ASSERT_FALSE(AnyMovedAside(data->Dir()));
    for (std::size_t m = 0; m < 3; ++m) lost += now.progress[m] < last.progress[m];
    lost += now.worth < last.worth;
    EXPECT_EQ(lost, 0) << "progress " << now.progress[0] << " " << now.progress[1] << " "
                       << now.progress[2] << " after " << last.progress[0] << " "
                       << last.progress[1] << " " << last.progress[2] << "; worth " << now.worth
                       << " after " << last.worth;
    if (now.exists) last = now;
  }
  std::printf("durability: %d runs, %d killed with SIGKILL, %d values went backwards\n", runs,
              killed, lost);
  EXPECT_EQ(killed, kills);
}

// Two copies of the game complete a level each (of different modes) on one save at once.
TEST(SaveDurability, TwoCopiesOnOneSaveKeepEachOthersProgress) {
  engine::StoreTestDir data;
  const std::string path = data.Path("save.sqlite3");
  RunningProgram first = StartProgram(GameBinary(), LevelArgs(1, 1, data.Dir()));
  RunningProgram second = StartProgram(GameBinary(), LevelArgs(2, 1, data.Dir()));
  ProgramResult a = Finish(first);
  ProgramResult b = Finish(second);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;

  Save save = ReadSave(path);
  ASSERT_EQ(save.problem, "");
  const bool aSaid = a.output.find("saves not written") != std::string::npos;
  const bool bSaid = b.output.find("saves not written") != std::string::npos;
  // Each completion is on disk, or its copy said clearly why not.
  EXPECT_TRUE(save.progress[0] == 2 || aSaid) << a.output;
  EXPECT_TRUE(save.progress[1] == 2 || bSaid) << b.output;
  EXPECT_FALSE(aSaid && bSaid) << "one of them always saves";
  // The coins are what the saved completions paid: no payment overwrote the other's.
  const int saved = (save.progress[0] == 2) + (save.progress[1] == 2);
  EXPECT_EQ(save.coins, 1500 * saved);
}

}  // namespace
}  // namespace app_test
