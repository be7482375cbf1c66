#pragma once
// The player's own folders by the XDG base directory rules: $XDG_DATA_HOME or $XDG_CONFIG_HOME
// when absolute (a relative one is ignored), else a folder below the home folder. The home folder
// is $HOME, else the account's home from the password database, so a game started without HOME
// (a service, `env -i`) still keeps its files in the player's home, not in the working folder.
#include <string>

namespace engine {

class UserDirs {
 public:
  static std::string Home();
  // $XDG_DATA_HOME, else ~/.local/share.
  static std::string DataHome();
  // $XDG_CONFIG_HOME, else ~/.config.
  static std::string ConfigHome();
};

}  // namespace engine
