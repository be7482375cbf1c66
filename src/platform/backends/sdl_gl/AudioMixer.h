#pragma once
// Plays the scene's audio sources through the sound device. Once a frame, on the main thread,
// Sync reads every AudioSource (what plays, its one-shots, loudness = effectiveVolume with the
// listener volume, pitch, loop, pause) and hands that to the device thread, which mixes the
// clips (ClipBank) into stereo. A sound starts at its clip's beginning when a Play or one-shot is
// first seen, and stops when the source no longer plays it. A source with spatialBlend > 0
// fades with distance from the active camera (full within kNearDistance, then near/d) and is
// panned to its side.
//
// Without a sound device (none found, or SDL_AUDIODRIVER names a driver that can't open) the
// mixer says so in one log line and everything goes on silently.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/sdl_gl/ClipBank.h"

namespace engine::sdl_gl {

class AudioMixer {
 public:
  static constexpr float kNearDistance = 5.0f;  // metres

  // Opens the default device when openDevice; the clips must outlive the mixer.
  AudioMixer(const ClipBank& clips, bool openDevice);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool hasDevice() const { return device_ != 0; }
  int rate() const { return rate_; }

  // Main thread, after each engine frame.
  void Sync();
  // Mixes frames of interleaved stereo into out (the device callback; tests call it directly).
  void Mix(float* out, int frames);
  std::size_t voiceCount() const;

 private:
  struct Key {
    std::uint64_t source, play;
    bool oneShot;
    auto operator<=>(const Key&) const = default;
  };
  struct Voice {
    Key key;
    const Clip* clip;
    double position = 0;  // in clip samples
    float gain = 0, left = 1, right = 1, pitch = 1;
    bool loop = false, paused = false, done = false;
  };

  static void Callback(void* self, unsigned char* stream, int bytes);

  const ClipBank& clips_;
  std::uint32_t device_ = 0;
  int rate_ = 44100;
  int channels_ = 2;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> scratch_;  // stereo mix for devices with another channel count
  std::set<std::string> warned_;
};

}  // namespace engine::sdl_gl
