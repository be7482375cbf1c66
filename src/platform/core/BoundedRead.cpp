/*
 * Reads a file through one descriptor: open, check its type and size, then read until end of file.
 * The size from fstat is only a first guess, since the file may change meanwhile, so the loop
 * enforces the cap again. Each failure becomes a status with a readable reason instead of an
 * exception.
 */
#include "platform/core/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Uses a larger unit only when it divides evenly: 1048576 gives "1 MiB", but 1536 gives "1536
// bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

BoundedRead Fail(BoundedRead::Status status, std::string why) {
  BoundedRead r;
  r.status = status;
  r.why = std::move(why);
  return r;
}

// ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either.
BoundedRead FailErrno(int error) {
  if (error == ENOENT || error == ENOTDIR)
    return Fail(BoundedRead::Status::Missing, "there is no such file");
  return Fail(BoundedRead::Status::Unreadable,
              std::string("it cannot be read (") + std::strerror(error) + ")");
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

BoundedRead BoundedRead::File(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (d.fd < 0) return FailErrno(errno);
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks and the reads concern the same file even
  // if the path is replaced.
  if (::fstat(d.fd, &st) != 0) return FailErrno(errno);
  if (S_ISDIR(st.st_mode)) return Fail(Status::NotAFile, "it is a directory, not a file");
  if (!S_ISREG(st.st_mode))
    return Fail(Status::NotAFile, "it is not a regular file (a device, FIFO or socket)");
  const std::string tooLarge = "it is larger than " + SizeText(maxBytes) + ", the most read here";
  if (static_cast<std::size_t>(st.st_size) > maxBytes) return Fail(Status::TooLarge, tooLarge);
  BoundedRead r;
  // One byte more than the cap tells a file that grew since fstat from one that fits.
  r.text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    // A full buffer means the file outgrew its reported size. With a cap of 100 and a reported 40,
    // the buffer goes 41, 82, 101; filling 101 proves the file too large.
    if (got == r.text.size()) {
      if (r.text.size() > maxBytes) return Fail(Status::TooLarge, tooLarge);
      r.text.resize(std::min(maxBytes + 1, r.text.size() * 2));
    }
    const ssize_t n = ::read(d.fd, r.text.data() + got, r.text.size() - got);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return Fail(Status::TooLarge, tooLarge);
  r.text.resize(got);
  r.status = Status::Read;
  return r;
}

}  // namespace engine
