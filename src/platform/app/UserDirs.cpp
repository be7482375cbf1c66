#include "platform/app/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The variable's value when it is an absolute path, else the folder below the home folder.
std::string XdgDir(const char* variable, const char* belowHome) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return (fs::path(UserDirs::Home()) / belowHome).string();
}

}  // namespace

std::string UserDirs::Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

std::string UserDirs::DataHome() {
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string UserDirs::ConfigHome() {
  return XdgDir("XDG_CONFIG_HOME", ".config");
}

}  // namespace engine
