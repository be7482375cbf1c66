// busgame: a bus-driving game. See README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

// Turns the command line into options and runs the game with them. The exit code is 2 for
// arguments that do not parse, 0 after help or version, otherwise what Run returns.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = CommandLine::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "busgame: %s\n\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts(CommandLine::Version());
    return 0;
  }
  GameApp app(std::move(*options));
  return app.Run();
}
