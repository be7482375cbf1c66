/*
 * The constructor creates the directory and the destructor deletes it, so paths from Path() are
 * usable only during the object's lifetime.
 */
#pragma once
// A fresh directory under the system temp dir for one test, removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace engine {

class StoreTestDir {
 public:
  StoreTestDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "busgame-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~StoreTestDir() {
    std::error_code ec;
    // The error_code overload doesn't throw on filesystem errors, which would end the program from
    // a destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy's destructor would delete the directory still in use.
  StoreTestDir(const StoreTestDir&) = delete;
  StoreTestDir& operator=(const StoreTestDir&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string dir_;
};

}  // namespace engine
