#pragma once
// Reads a whole input file the game does not control (scenes, prefabs, settings, bindings,
// materials, animations) with the checks such a file needs: only a regular file is read (a
// directory, FIFO or device such as /dev/zero is refused without blocking on it), and only up to
// a size cap, so a wrong path can neither hang the game nor fill its memory.
#include <cstddef>
#include <string>

namespace engine {

struct BoundedRead {
  enum class Status { Read, Missing, NotAFile, TooLarge, Unreadable };

  // Caps for the two kinds of file: hand-written settings, and generated content.
  static constexpr std::size_t kSettingsLimit = std::size_t{1} << 20;  // 1 MiB
  static constexpr std::size_t kContentLimit = std::size_t{64} << 20;  // 64 MiB

  Status status = Status::Unreadable;
  std::string text;  // the whole file, when read
  std::string why;   // otherwise what is wrong, without the path: "it is a directory, not a file"

  bool ok() const { return status == Status::Read; }

  static BoundedRead File(const std::string& path, std::size_t maxBytes);
};

}  // namespace engine
