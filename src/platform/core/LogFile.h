#pragma once
// The log's file: appends whole lines. A write that fails (disk full) is cut back to the last
// whole line, so the file never holds a torn one; the lines that could not go out wait, in order,
// and are written with the next line once there is room again. At most kMaxWaiting wait: older
// ones are dropped and a note says how many.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace engine {

class LogFile {
 public:
  static constexpr std::size_t kMaxWaiting = 256;

  // Null when the file can't be opened for appending.
  static std::unique_ptr<LogFile> Open(const std::string& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Writes line and a newline (after any lines still waiting).
  void Append(const std::string& line);
  // Lines that could not be written yet.
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  explicit LogFile(int fd) : fd_(fd) {}
  // All of text or nothing of it.
  bool WriteWhole(const std::string& text);

  int fd_;
  std::deque<std::string> waiting_;
  long dropped_ = 0;
};

}  // namespace engine
