// The log under floods and full disks: an error repeated every frame is written once a second
// with a count; a log file whose disk fills up never holds a torn line and recovers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Time.h"
#include "platform/store/StoreTestDir.h"
#include "support/World.h"

namespace {

using testing_support::World;

// A behaviour whose Update fails every frame, like a script missing its material.
class FailsEveryFrame : public engine::Behaviour {
 public:
  void Update() override { engine::Log::Error("error: Broken.Update: material is not set"); }
};

TEST(LogRepeats, AnErrorEveryFrameIsWrittenOnceASecondWithItsCount) {
  struct Case {
    const char* name;
    float timeScale;
  };
  for (Case c : {Case{"running", 1.0f}, Case{"paused", 0.0f}}) {
    SCOPED_TRACE(c.name);
    World w;
    w.Spawn<FailsEveryFrame>("Broken");
    engine::Time::timeScale = c.timeScale;
    w.Frames(150);  // 2.5 s
    engine::Log::Info("other line");
    engine::Log::Error("error: another fault");
    const auto lines = w.log().Lines();
    std::vector<std::string> repeats;
    for (auto& l : lines)
      if (l.find("material is not set") != std::string::npos) repeats.push_back(l);
    ASSERT_EQ(repeats.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(repeats[0], "error: Broken.Update: material is not set");
    EXPECT_EQ(repeats[1],
              "error: Broken.Update: material is not set (repeated 59 times in the last second)");
    EXPECT_EQ(repeats[2], repeats[1]);
    EXPECT_TRUE(w.log().Contains("other line"));
    EXPECT_TRUE(w.log().Contains("error: another fault"));  // other lines are not held back
  }
}

TEST(LogRepeats, ANewEngineStartsAfresh) {
  for (int run = 0; run < 2; ++run) {
    World w;
    engine::Log::Error("error: the same fault at load");
    EXPECT_EQ(w.log().Count("error: the same fault at load"), 1) << "run " << run;
  }
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A real full disk: the file size limit makes writes fail (or stop partway) exactly as a full disk
// would. In a child, so the limit can't touch the test runner's own files.
TEST(LogFile, AFullDiskNeverLeavesATornLineAndTheLogGoesOnWhenSpaceReturns) {
  engine::StoreTestDir dir;
  const std::string path = dir.Path("busgame.log");
  const std::string line(100, 'x');
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    auto file = engine::LogFile::Open(path);
    if (!file) _exit(1);
    file->Append("first");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = 6 + 150;  // room for one more line and part of the next
    setrlimit(RLIMIT_FSIZE, &tight);
    for (int i = 0; i < 4; ++i) file->Append(line + std::to_string(i));
    if (file->Waiting() != 3) _exit(2);
    if (std::filesystem::file_size(path) != 6 + 102) _exit(3);  // whole lines only
    setrlimit(RLIMIT_FSIZE, &limit);
    file->Append("after");
    if (file->Waiting() != 0) _exit(4);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
  EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"first", line + "0", line + "1", line + "2",
                                                       line + "3", "after"}));
}

TEST(LogFile, LinesBeyondTheWaitingLimitAreCountedNotKept) {
  engine::StoreTestDir dir;
  const std::string path = dir.Path("busgame.log");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    auto file = engine::LogFile::Open(path);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit none = limit;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    for (size_t i = 0; i < engine::LogFile::kMaxWaiting + 10; ++i) file->Append(std::to_string(i));
    setrlimit(RLIMIT_FSIZE, &limit);
    file->Append("back");
    _exit(file->Waiting() == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), engine::LogFile::kMaxWaiting + 1);
  EXPECT_EQ(lines[0], "log: 11 earlier lines could not be written (the disk was full)");
  EXPECT_EQ(lines[1], "11");
  EXPECT_EQ(lines.back(), "back");
}

}  // namespace
