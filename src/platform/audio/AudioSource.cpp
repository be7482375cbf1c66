/*
 * Keeps the playback state of each source in game frames; no sound is made here. Play, Pause, Stop
 * and PlayOneShot set flags and lists, LateUpdate advances the times and ends what has run its
 * length, and the mixer reads the result through All(). Lengths come from AudioClips and are
 * cached per source against its revision. The constructor and destructor keep the live list, so
 * All() holds disabled sources too.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/LiveList.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

constexpr double kUnknownLength = 1.0;  // a non-looping clip nobody measured
// Summed frame steps (0.1 x 10) fall just short of the sum; the engine's waits allow the same.
constexpr double kTimeEpsilon = 1e-6;

std::uint64_t NextOneShotSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

AudioSource::AudioSource() {
  LiveList<AudioSource>::Add(this);
}
AudioSource::~AudioSource() {
  LiveList<AudioSource>::Remove(this);
}

const std::vector<AudioSource*>& AudioSource::All() {
  return LiveList<AudioSource>::All();
}

bool AudioSource::CanPlay(const char* what) const {
  if (enabled() && gameObject().activeInHierarchy()) return true;
  Log::Warning(std::string("AudioSource on '") + gameObject().path() +
               "' is disabled or inactive: " + what + " ignored");
  return false;
}

// Seconds until a one-shot of the clip ends.
double AudioSource::OneShotLength(const std::string& clipName) {
  return AudioClips::Length(clipName).value_or(kUnknownLength);
}

std::optional<double> AudioSource::ClipLength() {
  // Read before the look-up: a clip registered meanwhile makes the next call look again.
  const std::uint64_t revision = AudioClips::Revision() + 1;
  // The stored revision is one above the registry's, so the initial 0 never matches and the first
  // call looks up even for an empty clip name. A missing length is cached as well, until the clip
  // or the registry changes.
  if (revision != lengthRevision_ || lengthOf_ != clip) {
    length_ = AudioClips::Length(clip);
    lengthOf_ = clip;
    lengthRevision_ = revision;
  }
  return length_;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // LateUpdate skips the frame with this number, so a clip begun mid-frame isn't charged for the
  // whole frame.
  startedFrame_ = Time::frameCount;
  ++playSerial_;
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  oneShots_.push_back({oneShotClip, volumeScale, NextOneShotSerial(), 0.0});
}

float AudioSource::effectiveVolume() const {
  // Only the loudness drops to zero: LateUpdate still advances the times, so a muted clip ends
  // when it would have ended aloud.
  if (mute || AudioListener::pause) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::LateUpdate() {
  if (!isPlaying() && oneShots_.empty()) return;  // nothing is playing: no time passes
  if (startedFrame_ == Time::frameCount) return;  // started this frame: nothing elapsed yet
  // A negative pitch moves the time forwards at the same rate; pitch 0 holds it, so the clip
  // doesn't end by itself.
  const double dt = Time::unscaledDeltaTime * std::fabs(pitch);
  if (playing_ && !paused_) {
    time_ += dt;
    const std::optional<double> length = ClipLength();
    // An end of 0 stands for none, which sends a looping clip to the wrap below. A 2 s loop at 1.9
    // s with a 0.2 s step reaches 2.1 and wraps to 0.1; with no registered length its time just
    // grows.
    const double end = loop ? 0 : length.value_or(kUnknownLength);
    if (end > 0 && time_ >= end - kTimeEpsilon) {
      playing_ = false;
      time_ = 0;
    } else if (loop) {
      if (length && *length > 0) time_ = std::fmod(time_, *length);
    }
  }
  for (OneShot& s : oneShots_) s.time += dt;
  std::erase_if(oneShots_,
                [](const OneShot& s) { return s.time >= OneShotLength(s.clip) - kTimeEpsilon; });
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.op("Play", &AudioSource::Play);
  t.op("Stop", &AudioSource::Stop);
  t.op("Pause", &AudioSource::Pause);
  t.op("UnPause", &AudioSource::UnPause);
}

BUSGAME_REGISTER(AudioSource)

}  // namespace engine
