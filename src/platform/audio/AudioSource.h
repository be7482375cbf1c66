#pragma once
// AudioSource: plays a clip (a name from AudioClips) on its object.
//
// Play starts the clip from the beginning (again, if it was playing); it needs the source to be
// enabled on an active object, else a warning line and nothing plays. playOnAwake plays it each
// time the source becomes enabled and active; disabling the source or its object stops it.
// isPlaying stays true until the clip ends: a non-looping clip ends after its length (1 s when
// its length is not registered); a looping clip plays until Stop. Playback runs in real time
// (pitch scales it): the time scale does not pause sounds. PlayOneShot overlays an extra copy of
// a clip that doesn't touch the main clip or isPlaying.
// The mixer's loudness is effectiveVolume(): volume x AudioListener::volume, 0 when muted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0 = flat 2D sound, 1 = placed at the object in 3D

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the main clip.
  double time() const { return time_; }
  float effectiveVolume() const;

  // For the mixer: counts Play calls, so a restart of the same clip is seen.
  std::uint64_t playSerial() const { return playSerial_; }
  struct OneShot {
    std::string clip;
    float volumeScale;
    std::uint64_t serial;  // unique per one-shot
    double time;           // seconds into it
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Every source alive, for the mixer (see LiveList).
  static const std::vector<AudioSource*>& All();

  static void Describe(TypeInfo<AudioSource>& t);

 private:
  bool CanPlay(const char* what) const;
  static double OneShotLength(const std::string& clipName);
  // The main clip's registered length, looked up again when the clip or the registry changed.
  std::optional<double> ClipLength();

  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  std::int64_t startedFrame_ = -1;  // the frame of the last Play: its time doesn't count
  std::uint64_t playSerial_ = 0;
  std::vector<OneShot> oneShots_;
  // What ClipLength last looked up: the clip, the registry's revision before it (0: never) and
  // the answer.
  std::string lengthOf_;
  std::uint64_t lengthRevision_ = 0;
  std::optional<double> length_;
};

}  // namespace engine
