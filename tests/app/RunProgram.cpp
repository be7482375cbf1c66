#include "app/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace app_test {

RunningProgram StartProgram(const std::string& path, const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot start " + path);
  }
  return {pid, pipeFds[0]};
}

bool ReadLine(RunningProgram& running, std::string& line) {
  line.clear();
  for (char c;;) {
    ssize_t n = read(running.output, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    line += c;
  }
}

ProgramResult Finish(RunningProgram& running) {
  ProgramResult result;
  std::array<char, 4096> buf;
  for (ssize_t n; (n = read(running.output, buf.data(), buf.size())) > 0;)
    result.output.append(buf.data(), static_cast<std::size_t>(n));
  close(running.output);
  int status = 0;
  waitpid(running.pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  running = {};
  return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  RunningProgram running = StartProgram(program, args);
  return Finish(running);
}

ProgramResult RunBusgame(const std::vector<std::string>& args) {
  return RunProgram(BUSGAME_BINARY, args);
}

}  // namespace app_test
