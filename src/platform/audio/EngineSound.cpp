/*
 * Each Update takes a smoothed throttle and a clamped speed share from the car, sets the source's
 * pitch and volume from them, and only then starts the loop if it isn't playing.
 */
#include "platform/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/vehicle/CarController.h"

namespace engine {
namespace {

constexpr float kFollowSeconds = 0.25f;

}  // namespace

void EngineSound::Update() {
  const CarController& c = *car;
  AudioSource& s = *source;
  if (!c.engineRunning) {
    if (s.isPlaying()) s.Stop();
    throttle_ = 0.0f;
    return;
  }
  const float pedal = std::clamp(std::abs(c.throttle), 0.0f, 1.0f);
  // Closes dt / 0.25 of the gap each frame: with 0.05 s frames a full press gives 0.2, then 0.36.
  // The cap at 1 keeps a frame longer than 0.25 s from overshooting the pedal.
  const float step = std::min(1.0f, static_cast<float>(Time::deltaTime) / kFollowSeconds);
  throttle_ += (pedal - throttle_) * step;
  // At least 1, so a top speed of 0 doesn't divide by zero.
  const float top = std::max(1.0f, c.maxSpeed);
  const float speed = std::clamp(c.speedKmh() / top, 0.0f, 1.0f);
  s.pitch = idlePitch + (fullPitch - idlePitch) * (speed * 0.7f + throttle_ * 0.3f);
  s.volume = idleVolume + (fullVolume - idleVolume) * (speed * 0.5f + throttle_ * 0.5f);
  if (!s.isPlaying()) {
    s.loop = true;
    s.Play();
  }
}

void EngineSound::Describe(TypeInfo<EngineSound>& t) {
  t.field("car", &EngineSound::car);
  t.field("source", &EngineSound::source);
  t.field("idlePitch", &EngineSound::idlePitch);
  t.field("fullPitch", &EngineSound::fullPitch);
  t.field("idleVolume", &EngineSound::idleVolume);
  t.field("fullVolume", &EngineSound::fullVolume);
}

BUSGAME_REGISTER(EngineSound)

}  // namespace engine
