/*
 * Runs the game's executables with real command lines and judges them by exit code and printed
 * output alone. The Cli tests write JSON scenes into a temporary content folder, Args puts the
 * headless flag and both folders in front of a test's own flags, and RunTimeline or RunBusgame
 * returns the result. Content must be written before the run that reads it. The expected exit
 * codes are 0 for a finished run, 1 for faulty content and 2 for a bad command line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/RunProgram.h"
#include "support/TempContentDir.h"

namespace {

using app_test::RunBusgame;
using app_test::RunProgram;
using testing::HasSubstr;
using testing_support::TempContentDir;

// The game's executable with the TimelineDemo behaviour built in (tests/app/timeline).
app_test::ProgramResult RunTimeline(const std::vector<std::string>& args) {
  return RunProgram(BUSGAME_TIMELINE_BINARY, args);
}

struct Cli : testing::Test {
  // GoogleTest builds a new fixture for each test, so neither scenes nor save data carry over from
  // one test to the next. Two runs inside one test do share both folders.
  TempContentDir content, data;
  std::vector<std::string> Args(std::vector<std::string> extra) {
    std::vector<std::string> a{"--headless", "--content", content.path(), "--data-dir",
                               data.path()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
};

TEST_F(Cli, RunsASceneHeadlessAndPrintsItsTimeline) {
  content.Write("scenes/build.json", R"({"scenes": ["First"]})");
  content.Write("scenes/First.json", R"({"scene": "First", "objects": [{"name": "T",
      "components": [{"type": "TimelineDemo", "fields": {"lines": ["hello", "world"],
      "interval": 0.5, "nextScene": "Second"}}]}]})");
  content.Write("scenes/Second.json", R"({"scene": "Second", "objects": [{"name": "T",
      "components": [{"type": "TimelineDemo", "fields": {"lines": ["second"]}}]}]})");
  // Neither --frames nor --seconds is passed, so the program itself has to end the run once the
  // scenes are done.
  auto r = RunTimeline(Args({}));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The stamps fit frames of 1/60 s: the first frame is at 0.0167, printed as 0.02, and the next
  // line comes 0.5 s later at 0.5167, printed as 0.52.
  EXPECT_THAT(r.output, HasSubstr("[t=0.02] hello\n[t=0.52] world\n"));
  // Only the end of the stamp is matched, which leaves the moment of the scene change open.
  EXPECT_THAT(r.output, HasSubstr("] second\n"));
}

TEST_F(Cli, ABrokenSceneFileNamesTheFileTheObjectAndTheFieldAndFails) {
  content.Write("scenes/build.json", R"({"scenes": ["Bad"]})");
  content.Write("scenes/Bad.json", R"({"scene": "Bad", "objects": [{"name": "Root",
      "children": [{"name": "Child", "components": [{"type": "TimelineDemo",
      "fields": {"interval": "soon"}}]}]}]})");
  auto r = RunTimeline(Args({"--scene", "Bad", "--frames", "3"}));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_THAT(r.output, HasSubstr("Bad.json"));
  // The fault sits in a nested object, so the message has to give the path through its parent and
  // not just the name Child.
  EXPECT_THAT(r.output, HasSubstr("/Root/Child"));
  EXPECT_THAT(r.output, HasSubstr("interval"));
}

// A fault in the content ends the run with exit 1 and one line naming the file: a misspelt key
// before an instance's prefab (once a null member call), a directory where the build order
// should be (once an abort from outside the error handling).
TEST_F(Cli, BrokenContentNamesTheFileAndExitsOne) {
  content.Write("prefabs/bus.json", R"({"name": "Bus"})");
  content.Write("scenes/Crash.json",
                R"({"scene":"Crash","objects":[{"nmae":"Bus","prefab":"prefabs/bus.json"}]})");
  auto misspelt = RunBusgame(Args({"--scene", "Crash", "--frames", "3"}));
  EXPECT_EQ(misspelt.exitCode, 1) << misspelt.output;
  EXPECT_THAT(misspelt.output, HasSubstr(content.path() + "/scenes/Crash.json: object /Bus: "
                                                          "unknown key \"nmae\""));

  // This makes build.json itself a directory. The next run passes no --scene, so it has to consult
  // the build order and meets the directory there.
  std::filesystem::create_directories(content.path() + "/scenes/build.json");
  auto buildDir = RunBusgame(Args({"--frames", "3"}));
  EXPECT_EQ(buildDir.exitCode, 1) << buildDir.output;
  EXPECT_THAT(buildDir.output,
              HasSubstr(content.path() + "/scenes/build.json: it is a directory, not a file"));
}

TEST_F(Cli, FramesAndSecondsBoundARun) {
  content.Write("scenes/Idle.json", R"({"scene": "Idle", "objects": [{"name": "T",
      "components": [{"type": "TimelineDemo", "fields": {"lines": ["a", "b", "c", "d"],
      "interval": 1}}]}]})");
  // With 1/60 s frames "a" comes on frame 1 and "b" one second later on frame 61, so 61 is the
  // smallest count that shows "b"; "c" would need frame 121.
  auto byFrames = RunTimeline(Args({"--scene", "Idle", "--frames", "61"}));
  EXPECT_THAT(byFrames.output, HasSubstr("] b\n"));
  EXPECT_THAT(byFrames.output, testing::Not(HasSubstr("] c\n")));
  // "c" is due at about 2.02 s and "d" at about 3.02 s, so 2.5 s falls between them with room on
  // both sides.
  auto bySeconds = RunTimeline(Args({"--scene", "Idle", "--seconds", "2.5"}));
  EXPECT_THAT(bySeconds.output, HasSubstr("] c\n"));
  EXPECT_THAT(bySeconds.output, testing::Not(HasSubstr("] d\n")));
}

TEST(CliArguments, BadArgumentsPrintUsageAndExitTwo) {
  // Each row is a complete command line: unknown flags, a mode without a level, a missing value,
  // two bounds at once, and numbers that are not finite, negative or too large. No --headless or
  // folder is added, so the refusal must come from the arguments alone.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--mode", "4", "--level", "1"},
                                             {"--mode", "2"},
                                             {"--frames", "ten"},
                                             {"--scene", "../etc/passwd"},
                                             {"--frames", "3", "--seconds", "1"},
                                             {"--data-dir"},
                                             {"--seconds", "nan"},
                                             {"--seconds", "inf"},
                                             {"--seconds", "-infinity"},
                                             {"--seconds", "1e308"},
                                             {"--seconds", "-1"},
                                             {"--frames", "1e308"},
                                             {"--frames", "99999999999"},
                                             {"--seed", "1e308"},
                                             {"--level", "nan", "--mode", "1"}}) {
    auto r = RunBusgame(args);
    // Some rows hold a single argument, so args[1] is read only after the size check; args[0]
    // exists in every row.
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_THAT(r.output, HasSubstr("usage: busgame")) << args[0];
  }
  auto help = RunBusgame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("usage: busgame"));
  auto version = RunBusgame({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // MatchesRegex has to match the whole output, so even one extra line beside the version would
  // fail here.
  EXPECT_THAT(version.output, testing::MatchesRegex("busgame [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// An installed (or unpacked) tree, PREFIX/bin/busgame with PREFIX/share/busgame, runs from
// wherever it was put, with no --content and no build tree to fall back on for this scene.
TEST_F(Cli, AnInstalledTreeFindsItsContentBesideItsOwnFolder) {
  namespace fs = std::filesystem;
  const TempContentDir tree(TempContentDir::Use::Programs);
  tree.Write("share/busgame/scenes/build.json", R"({"scenes": ["Installed"]})");
  tree.Write("share/busgame/scenes/Installed.json", R"({"scene": "Installed", "objects": [
      {"name": "T", "components": [{"type": "TimelineDemo", "fields": {"lines":
      ["from the installed tree"]}}]}]})");
  const fs::path exe = fs::path(tree.path()) / "bin" / "busgame";
  // copy_file does not create missing folders, so bin has to exist before the executable is copied
  // into it.
  fs::create_directories(exe.parent_path());
  fs::copy_file(BUSGAME_TIMELINE_BINARY, exe);
  // Args is not used here because it would add --content, and the test is about finding the
  // content without it.
  auto r = RunProgram(exe.string(), {"--headless", "--frames", "5", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("] from the installed tree\n"));
}

}  // namespace
