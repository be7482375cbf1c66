/*
 * Covers the way of key bindings from a JSON file to the game: where the file is looked for, when
 * it is refused, how it is laid over the defaults, and how names then resolve to keys. The fixture
 * tests put a file in a temporary folder and check both the returned bindings and the log, because
 * LoadFile answers a bad file with the defaults and tells the reason only there. Bindings
 * installed with SetCurrent are shared by the engine until a new World starts.
 */
#include "platform/input/KeyBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>

#include "platform/input/GamepadControl.h"
#include "platform/input/Input.h"
#include "platform/store/AccountHome.h"
#include "platform/store/ScopedEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace engine {
namespace {

// The order of the members matters: dir refers into temp and path is built from dir, and members
// are initialised in the order they are declared.
class KeyBindingsFile : public ::testing::Test {
 protected:
  // An ofstream doesn't create missing folders, so the parent is made first. Opening truncates an
  // older file, and the unnamed stream is closed, and so flushed, at the end of its statement,
  // before LoadFile can run.
  void Write(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }

  testing_support::World world;
  const testing_support::TempContentDir temp;
  const std::string& dir = temp.path();
  const std::string path = dir + "/busgame/bindings.json";
};

TEST_F(KeyBindingsFile, SavedBindingsReadBackTheSame) {
  KeyBindings b = KeyBindings::Defaults();
  b.Bind("throttle", Key::W);
  // Unbound entries have to be written out as well: a file that left horn out would load with
  // horn's default key, and the comparison would fail.
  b.Bind("horn", Key::None);
  b.BindGamepad(GamepadControl::South, "horn");
  b.BindGamepad(GamepadControl::DpadDown, "");
  ASSERT_TRUE(b.SaveFile(path));  // makes the folder
  EXPECT_EQ(KeyBindings::LoadFile(path), b);
  EXPECT_TRUE(world.log().Contains("key bindings: read " + path));
}

TEST_F(KeyBindingsFile, AMissingFileGivesTheDefaultsAndSaysSo) {
  EXPECT_EQ(KeyBindings::LoadFile(path), KeyBindings::Defaults());
  EXPECT_TRUE(
      world.log().Contains("key bindings: no file at " + path + ", using the default bindings"));
}

// Any fault in the file: the defaults, and one line that names the file and the fault.
TEST_F(KeyBindingsFile, ABrokenFileGivesTheDefaultsAndSaysWhy) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{ \"keys\": ", "parse error"},
      {"[1, 2]", "the file must be an object"},
      {R"({ "keys": { "jump": "Space" } })", "unknown action \"jump\""},
      {R"({ "keys": { "horn": "Hyperspace" } })", "unknown key \"Hyperspace\" for \"horn\""},
      {R"({ "keys": { "horn": 3 } })", "the key of \"horn\" is not a text"},
      {R"({ "gamepad": { "Paddle": "horn" } })", "unknown gamepad control \"Paddle\""},
      {R"({ "gamepad": { "South": "fly" } })", "\"fly\" for \"South\" is neither"},
      {R"({ "mouse": {} })", "unknown key \"mouse\" (a bindings file has keys, gamepad)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Without clearing, lines from earlier cases would still be in the log and the count of
    // exactly 1 would fail from the second case on.
    world.log().Clear();
    Write(c.text);
    EXPECT_EQ(KeyBindings::LoadFile(path), KeyBindings::Defaults());
    ASSERT_EQ(world.log().Count("key bindings: " + path + " is broken ("), 1);
    EXPECT_TRUE(world.log().Contains(c.reason));
    EXPECT_TRUE(world.log().Contains("), using the default bindings"));
  }
}

// Only a regular file of at most 1 MiB is read: a directory, a FIFO (which would block the
// start-up) or a link to /dev/zero (which would fill the memory) gives the defaults and one line
// naming the file.
TEST_F(KeyBindingsFile, OnlyARegularFileOfBoundedSizeIsRead) {
  const struct {
    const char* what;
    // Puts the object under test at the path it is given.
    std::function<void(const std::string&)> make;
    const char* reason;
  } cases[] = {
      {"directory", [](const std::string& p) { std::filesystem::create_directories(p); },
       "it is a directory, not a file"},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "it is not a regular file"},
      {"2 MiB file",
       [](const std::string& p) {
         // 2 << 20 is 2,097,152 characters, twice the limit of 1,048,576. The JSON around them is
         // well formed, so the logged reason has to be the size and not a parse error.
         std::ofstream(p) << R"({"keys": {"horn": ")" << std::string(2 << 20, 'x') << "\"}}";
       },
       "it is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.log().Clear();
    // Each case leaves another kind of object at path, and mkfifo and create_symlink fail on a
    // name that exists, so the folder is rebuilt each time. remove_all deletes a symlink itself
    // and doesn't follow it to its target.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    c.make(path);
    EXPECT_EQ(KeyBindings::LoadFile(path), KeyBindings::Defaults());
    EXPECT_TRUE(world.log().Contains("key bindings: " + path + " cannot be read (" + c.reason));
    EXPECT_TRUE(world.log().Contains("), using the default bindings"));
  }
}

// Input quoted in the message is cut: a 500,000-character key name makes a short line.
TEST_F(KeyBindingsFile, AHugeKeyNameIsCutInTheMessage) {
  Write(R"({"keys": {"horn": ")" + std::string(500000, 'Q') + R"("}})");
  EXPECT_EQ(KeyBindings::LoadFile(path), KeyBindings::Defaults());
  ASSERT_EQ(world.log().Count("unknown key \"QQQ"), 1);
  // The path's length is taken off a line that names the file, so a long temporary folder can't
  // push it over the 400 limit.
  for (const std::string& line : world.log().Lines())  // short beside the file's name
    EXPECT_LT(line.size() - (line.find(path) != std::string::npos ? path.size() : 0), 400u);
}

TEST_F(KeyBindingsFile, APartialFileIsLaidOverTheDefaults) {
  // Action names in the file ignore case, so "Horn" sets horn. An empty key text unbinds door
  // instead of leaving its default, while throttle, which the file doesn't mention, keeps its own.
  Write(R"({ "keys": { "Horn": "Space", "door": "" }, "gamepad": { "South": "door" } })");
  const KeyBindings b = KeyBindings::LoadFile(path);
  EXPECT_EQ(b.KeyFor("horn"), Key::Space);
  EXPECT_EQ(b.KeyFor("door"), Key::None);
  EXPECT_EQ(b.KeyFor("throttle"), Key::UpArrow);
  EXPECT_EQ(b.GamepadTarget(GamepadControl::South), "door");
  EXPECT_EQ(b.GamepadTarget(GamepadControl::RightTrigger), "throttle");
}

// An absolute XDG_CONFIG_HOME, else below the home folder, which without HOME is the account's
// own: never a folder relative to wherever the game was started.
TEST_F(KeyBindingsFile, TheFileLivesInTheConfigDir) {
  // An empty or relative XDG_CONFIG_HOME is passed over, and a trailing slash isn't doubled in the
  // result. An empty HOME is treated like an unset one.
  const struct {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string path;
  } cases[] = {
      {"/tmp/cfg", "/home/player", "/tmp/cfg/busgame/bindings.json"},
      {"/tmp/cfg/", "/home/player", "/tmp/cfg/busgame/bindings.json"},
      {"relative/cfg", "/home/player", "/home/player/.config/busgame/bindings.json"},
      {"", "/home/player", "/home/player/.config/busgame/bindings.json"},
      {nullptr, "/home/player", "/home/player/.config/busgame/bindings.json"},
      {nullptr, "", AccountHome() + "/.config/busgame/bindings.json"},
      {nullptr, nullptr, AccountHome() + "/.config/busgame/bindings.json"},
  };
  for (const auto& c : cases) {
    // A null pointer can't be appended to a std::string, so unset variables are spelled out for
    // the trace.
    SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(KeyBindings::DefaultPath(), c.path);
  }
}

TEST(KeyBindings, EveryActionHasADefaultKeyAndNoKeyServesTwo) {
  const KeyBindings b = KeyBindings::Defaults();
  std::set<Key> used;
  for (const std::string& action : KeyBindings::Actions()) {
    const Key k = b.KeyFor(action);
    EXPECT_NE(k, Key::None) << action;
    // insert reports false when the key is already in the set, so the action named is the later of
    // the two that clash.
    EXPECT_TRUE(used.insert(k).second) << action << " shares its key";
  }
}

TEST(KeyBindings, ATargetIsAnActionFirstThenAKeyName) {
  KeyBindings b = KeyBindings::Defaults();
  // Binding left to A makes the two readings of "left" differ; otherwise the check couldn't tell
  // the action from the key name.
  b.Bind("left", Key::A);
  EXPECT_EQ(b.Resolve("left"), Key::A) << "the action, not the Left arrow";
  // Action names ignore case here too, and text that is neither an action nor a key gives
  // Key::None.
  EXPECT_EQ(b.Resolve("THROTTLE"), Key::UpArrow);
  EXPECT_EQ(b.Resolve("Space"), Key::Space);
  EXPECT_EQ(b.Resolve("nothing"), Key::None);
}

// Every new engine starts from the defaults, so one test's bindings never leak into the next.
TEST(KeyBindings, ANewEngineStartsWithTheDefaults) {
  {
    // Nothing here puts the old bindings back before this World ends, so the defaults seen
    // afterwards must come from the engine's own reset.
    testing_support::World world;
    KeyBindings b = KeyBindings::Defaults();
    b.Bind("horn", Key::Z);
    KeyBindings::SetCurrent(b);
  }
  testing_support::World world;
  EXPECT_EQ(KeyBindings::Current(), KeyBindings::Defaults());
}

// A scene button naming an action is pressed by the action's key, through UiSystem.
TEST(KeyBindings, ButtonHotkeysNameActions) {
  testing_support::World world;
  Object& canvas = world.Create("Canvas");
  canvas.AddComponent<Canvas>();
  Button& horn = world.Create("Horn", &canvas).AddComponent<Button>();
  // The hotkey names an action and not a key, so the button follows a later rebinding without
  // being changed itself.
  horn.hotkey = "horn";
  int clicks = 0;
  horn.onClick.AddListener([&] { ++clicks; });
  // H is horn's default key. Down and up before one frame make a complete tap, and its down edge
  // still shows in that frame.
  Input::FeedKey(Key::H, true);
  Input::FeedKey(Key::H, false);
  world.Frames(1);
  EXPECT_EQ(clicks, 1);
  KeyBindings b = KeyBindings::Defaults();
  b.Bind("horn", Key::Space);
  KeyBindings::SetCurrent(b);
  // Both keys are tapped before one frame. The count is expected to go from 1 to 2 and not to 3:
  // Space now presses the button, and H, no longer bound to horn, adds nothing.
  Input::FeedKey(Key::H, true);
  Input::FeedKey(Key::H, false);
  Input::FeedKey(Key::Space, true);
  Input::FeedKey(Key::Space, false);
  world.Frames(1);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine
