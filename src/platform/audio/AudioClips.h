#pragma once
// The lengths of the game's sound clips by name (a file under content/audio, "horn.wav"). The
// audio backend registers each clip it loads; headless runs have only what tests register.
// Playback uses the length to tell when a clip has finished (see AudioSource).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class AudioClips {
 public:
  static void Register(const std::string& name, double seconds);
  // The clip's length in seconds; empty when nobody registered it.
  static std::optional<double> Length(const std::string& name);
  static void Clear();
  // Counts the changes of the lengths (Register, Clear): a length read when it was n still holds
  // while it is n.
  static std::uint64_t Revision();
};

}  // namespace engine
