/*
 * Append queues a line before writing anything, then sends the queue front to back and stops at
 * the first failure, which keeps the order. WriteWhole undoes a partial write, so the same line
 * can be retried whole.
 */
#include "platform/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::unique_ptr<LogFile> LogFile::Open(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return std::unique_ptr<LogFile>(new LogFile(fd));
}

LogFile::~LogFile() {
  close(fd_);
}

void LogFile::Append(const std::string& line) {
  waiting_.push_back(line + '\n');
  if (waiting_.size() > kMaxWaiting) {
    waiting_.pop_front();
    ++dropped_;
  }
  // The note goes first because the dropped lines were older than those waiting. Its count
  // survives a failed write.
  if (dropped_ > 0) {
    if (!WriteWhole("log: " + std::to_string(dropped_) +
                    " earlier lines could not be written (the disk was full)\n"))
      return;
    dropped_ = 0;
  }
  while (!waiting_.empty() && WriteWhole(waiting_.front())) waiting_.pop_front();
}

bool LogFile::WriteWhole(const std::string& text) {
  // The size to cut back to: if 10 of 30 bytes reach a 500-byte file, it shrinks from 510 to 500.
  struct stat st {};
  if (fstat(fd_, &st) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Part of the line may be in the file: cut it off again (nothing more to do if that fails).
      if (done > 0) [[maybe_unused]]
        int cut = ftruncate(fd_, st.st_size);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace engine
