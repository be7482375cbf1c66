#pragma once
// Runs the built busgame executable (or a copy of it) with arguments and collects its exit code and
// output; or starts it in the background, to read its output as it comes and kill it.
#include <sys/types.h>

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

// A program started in the background: its process and the read end of its stdout and stderr.
struct RunningProgram {
  pid_t pid = -1;
  int output = -1;
};

RunningProgram StartProgram(const std::string& program, const std::vector<std::string>& args);
// Reads up to one line of its output (without the newline); false once the output has ended.
bool ReadLine(RunningProgram& running, std::string& line);
// Reads the rest of its output and waits for it to end; exit code, or 128 + the signal.
ProgramResult Finish(RunningProgram& running);

}  // namespace app_test
