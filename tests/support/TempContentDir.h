#pragma once
// A folder of its own for one test (content: scenes, prefabs, build order; or any file a test
// writes), made new under the system temp dir and removed with everything in it. Never a fixed
// name: tests run in parallel processes, and a folder left by another run or user is not ours.
#include <string>

namespace testing_support {

class TempContentDir {
 public:
  enum class Use {
    Files,
    // Programs are started from it too: under the test program's own folder when the system temp
    // dir is mounted noexec (the test program's folder never is).
    Programs,
  };
  explicit TempContentDir(Use use = Use::Files);
  ~TempContentDir();
  TempContentDir(const TempContentDir&) = delete;
  TempContentDir& operator=(const TempContentDir&) = delete;

  const std::string& path() const { return dir_; }
  // Writes a file below the folder ("scenes/Menu.json"), making folders as needed.
  void Write(const std::string& relativePath, const std::string& text) const;

 private:
  std::string dir_;
};

}  // namespace testing_support
