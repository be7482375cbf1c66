/*
 * Checks how the save folder and file path are chosen from an explicit override, XDG_DATA_HOME and
 * HOME, in that order, with the account's home folder as the last resort. Each table row sets up
 * both variables, then compares DataDir and DefaultPath with the expected folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/store/AccountHome.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScopedEnv.h"

namespace engine {
namespace {

TEST(KeyValueStorePath, FollowsOverrideThenXdgThenHome) {
  struct Case {
    // Empty means no override; never null, as the trace message appends it to a string.
    const char* override;
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string dir;
  };
  const Case cases[] = {
      {"/srv/saves", "/xdg", "/home/u", "/srv/saves"},
      {"relative/saves", "/xdg", "/home/u", "relative/saves"},
      {"", "/xdg", "/home/u", "/xdg/busgame"},
      {"", "/xdg/", "/home/u", "/xdg/busgame"},
      {"", "relative/xdg", "/home/u", "/home/u/.local/share/busgame"},  // XDG: must be absolute
      {"", "", "/home/u", "/home/u/.local/share/busgame"},
      {"", nullptr, "/home/u", "/home/u/.local/share/busgame"},
      {"", nullptr, "", AccountHome() + "/.local/share/busgame"},
      {"", nullptr, nullptr, AccountHome() + "/.local/share/busgame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("override='") + c.override + "' XDG_DATA_HOME=" +
                 (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
    // Both variables are set before DataDir is called, so the runner's own environment can't
    // decide a row.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(KeyValueStore::DataDir(c.override), c.dir);
    EXPECT_EQ(KeyValueStore::DefaultPath(c.override), c.dir + "/save.sqlite3");
  }
}

TEST(KeyValueStorePath, OverrideWithTrailingSlashGivesOneSeparator) {
  EXPECT_EQ(KeyValueStore::DefaultPath("/srv/saves/"), "/srv/saves/save.sqlite3");
}

}  // namespace
}  // namespace engine
