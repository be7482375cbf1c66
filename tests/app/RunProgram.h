#pragma once
// Runs the built busgame executable with arguments and collects its exit code and output.
#include <string>
#include <vector>

namespace app_test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ProgramResult RunBusgame(const std::vector<std::string>& args);

}  // namespace app_test
