#pragma once
// A content folder of its own for one test (scenes, prefabs, build order), under the system temp
// dir and removed with everything in it.
#include <string>

namespace testing_support {

class TempContentDir {
 public:
  TempContentDir();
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
