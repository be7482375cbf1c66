#pragma once
// Runs the built busgame executable (or a copy of it) with arguments and collects its exit code and
// output.
#include <string>
#include <vector>

namespace app_test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs a program (a path) with arguments.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);
ProgramResult RunBusgame(const std::vector<std::string>& args);

}  // namespace app_test
