/*
 * Turns the state of the audio sources into samples. Sync gathers a voice for each playing or
 * paused clip and each one-shot, works out gain, pan and pitch, and swaps the sorted list in under
 * the mutex. SDL calls Callback on its audio thread, and Mix there adds the voices together and
 * advances their positions. Keys tie the two sides: a voice whose key and clip turn up again keeps
 * its position, so repeated Sync calls don't restart it.
 */
#include "platform/backends/sdl_gl/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace engine::sdl_gl {

AudioMixer::AudioMixer(const ClipBank& clips, bool openDevice) : clips_(clips) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound system (") + SDL_GetError() +
                 "), the game runs silent");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  // The device may choose its own rate and channel count, which are read back from `have`. The
  // sample format may not change, because Callback writes floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                 "), the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  channels_ = have.channels;
  // SDL opens a device paused. It starts only after rate_ and channels_ are set, since the audio
  // thread reads them without the lock.
  SDL_PauseAudioDevice(device_, 0);
}

AudioMixer::~AudioMixer() {
  if (!device_) return;
  // Closing ends the callbacks, which use this object, before its members are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Callback(void* self, unsigned char* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int channels = mixer->channels_;
  const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
  if (channels == 2) {
    mixer->Mix(out, frames);
    return;
  }
  // Mix writes stereo only, so other layouts go through this buffer: mono gets the average of both
  // sides, and with more than two channels those after the second stay silent.
  mixer->scratch_.resize(static_cast<std::size_t>(frames) * 2);
  mixer->Mix(mixer->scratch_.data(), frames);
  for (int f = 0; f < frames; ++f) {
    const float l = mixer->scratch_[2 * f], r = mixer->scratch_[2 * f + 1];
    for (int c = 0; c < channels; ++c)
      out[f * channels + c] = channels == 1 ? 0.5f * (l + r) : c == 0 ? l : c == 1 ? r : 0.0f;
  }
}

void AudioMixer::Sync() {
  // The listener: the active camera, if any.
  const Camera* camera = Camera::Active();
  const glm::vec3 ear = camera ? camera->transform().position() : glm::vec3(0);
  const glm::vec3 right = camera ? camera->transform().right() : glm::vec3(1, 0, 0);

  std::vector<Voice> wanted;
  for (const AudioSource* s : AudioSource::All()) {
    // Paused sources still count, so their voices keep the position to resume from.
    if (!s->isPlaying() && !s->isPaused() && s->oneShots().empty()) continue;
    float gain = s->effectiveVolume(), left = 1, right01 = 1;
    if (s->spatialBlend > 0 && camera) {
      const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
      const glm::vec3 offset = s->transform().position() - ear;
      const float d = glm::length(offset);
      // Full loudness up to kNearDistance, then falling with distance: twice as far gives 0.5, and
      // with a blend of 0.5 the factor is 0.5 + 0.5 * 0.5 = 0.75. The floor on d avoids a division
      // by zero.
      const float near = std::min(1.0f, kNearDistance / std::max(d, 1e-3f));
      gain *= 1.0f - blend + blend * near;
      const float pan = d > 1e-3f ? glm::dot(offset / d, right) * blend * 0.8f : 0.0f;
      // Panning only lowers the far side. A sound straight to the right at full blend has pan 0.8:
      // left 0.2, right 1.8 capped to 1.
      left = std::min(1.0f, 1.0f - pan);
      right01 = std::min(1.0f, 1.0f + pan);
    }
    const float pitch = std::fabs(s->pitch);
    auto add = [&](const std::string& name, Key key, float scale, bool loop, bool paused) {
      const Clip* clip = clips_.Find(name);
      if (!clip) {
        // The insert succeeds once per name, so a missing clip is logged once and not on each
        // Sync.
        if (!name.empty() && warned_.insert(name).second)
          Log::Warning("audio: no clip named '" + name + "' in the content's audio folder");
        return;
      }
      Voice v{key, clip};
      v.gain = gain * scale;
      v.left = left;
      v.right = right01;
      v.pitch = pitch;
      v.loop = loop;
      v.paused = paused;
      wanted.push_back(v);
    };
    if (s->isPlaying() || s->isPaused())
      add(s->clip, {s->serial(), s->playSerial(), false}, 1.0f, s->loop, s->isPaused());
    for (const AudioSource::OneShot& shot : s->oneShots())
      add(shot.clip, {s->serial(), shot.serial, true}, shot.volumeScale, false, s->isPaused());
  }
  std::sort(wanted.begin(), wanted.end(),
            [](const Voice& a, const Voice& b) { return a.key < b.key; });

  // Gathering and sorting are done before the lock, so the audio thread waits only for the merge.
  std::lock_guard lock(mutex_);
  // voices_ is kept sorted by key: carry on the ones still wanted, start the new ones.
  std::vector<Voice> next;
  next.reserve(wanted.size());
  // Both lists ascend by key, so one pass is enough: with old keys 1, 2, 4 and wanted 2, 4, 5 it
  // carries on 2 and 4, drops 1 and adds 5 as new. The clip is compared too, because changing a
  // source's clip without Play leaves the key as it was.
  auto old = voices_.begin();
  for (Voice& w : wanted) {
    while (old != voices_.end() && old->key < w.key) ++old;
    if (old != voices_.end() && old->key == w.key && old->clip == w.clip) {
      w.position = old->position;
      // Carried over so that a voice that ran out isn't started again while its source still
      // counts as playing.
      w.done = old->done;
    }
    next.push_back(w);
  }
  voices_.swap(next);
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.done || v.paused || v.gain <= 0.0f) continue;
    const std::vector<float>& samples = v.clip->samples;
    const auto count = static_cast<double>(samples.size());
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 steps 0.5, so
    // each second frame falls midway between two samples.
    const double step = v.pitch * v.clip->rate / rate_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= count) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // Keeps the fraction for an even loop: with 100 samples, 100.5 becomes 0.5.
        v.position = std::fmod(v.position, count);
      }
      const auto i = static_cast<std::size_t>(v.position);
      const auto frac = static_cast<float>(v.position - static_cast<double>(i));
      // The last sample blends towards the first one in a loop and towards silence otherwise.
      const float next = i + 1 < samples.size() ? samples[i + 1] : (v.loop ? samples[0] : 0.0f);
      const float sample = (samples[i] + (next - samples[i]) * frac) * v.gain;
      out[2 * f] += sample * v.left;
      out[2 * f + 1] += sample * v.right;
      v.position += step;
    }
  }
  // Limited once, after all voices are summed, since together they can pass the range of -1 to 1.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

}  // namespace engine::sdl_gl
