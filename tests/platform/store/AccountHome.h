#pragma once
// The home folder of the account the tests run as, from the password database (what the game
// falls back to without HOME).
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace engine {

inline std::string AccountHome() {
  passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : ".";
}

}  // namespace engine
