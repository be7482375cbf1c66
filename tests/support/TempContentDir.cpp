/*
 * Makes a uniquely named folder on construction, lets a test fill it through Write, and deletes
 * the whole tree on destruction.
 */
#include "support/TempContentDir.h"

#include <stdlib.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace {

std::filesystem::path Base(TempContentDir::Use use) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  struct statvfs mount {};
  // A noexec mount would refuse to start programs, so they go beside the running test binary; if
  // statvfs fails, the temp dir is used.
  if (use == TempContentDir::Use::Programs && statvfs(temp.c_str(), &mount) == 0 &&
      (mount.f_flag & ST_NOEXEC))
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
  return temp;
}

}  // namespace

TempContentDir::TempContentDir(Use use) {
  std::string pattern = (Base(use) / "busgame-content-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  dir_ = pattern;
}

TempContentDir::~TempContentDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

void TempContentDir::Write(const std::string& relativePath, const std::string& text) const {
  const std::filesystem::path file = std::filesystem::path(dir_) / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testing_support
