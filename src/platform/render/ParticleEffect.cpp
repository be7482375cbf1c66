/*
 * Tracks whether an effect is playing and for how long; no particles are made here. OnEnable may
 * call Play, OnDisable calls Stop, and Update adds the frame's time and ends a non-looping effect.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/core/LiveList.h"
#include "platform/core/Time.h"

namespace engine {

ParticleEffect::ParticleEffect() {
  LiveList<ParticleEffect>::Add(this);
}
ParticleEffect::~ParticleEffect() {
  LiveList<ParticleEffect>::Remove(this);
}

const std::vector<ParticleEffect*>& ParticleEffect::All() {
  return LiveList<ParticleEffect>::All();
}

void ParticleEffect::Play() {
  playing_ = true;
  // Play on a running effect restarts its clock; Stop leaves time_ as it was.
  time_ = 0;
}

void ParticleEffect::Stop() {
  playing_ = false;
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  Stop();
}

void ParticleEffect::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  // The small margin absorbs rounding: ten steps of 0.1 added as doubles come to just under 1.
  if (!loop && time_ >= duration - 1e-6) playing_ = false;
}

void ParticleEffect::Describe(TypeInfo<ParticleEffect>& t) {
  t.field("kind", &ParticleEffect::kind);
  t.field("playOnAwake", &ParticleEffect::playOnAwake);
  t.field("loop", &ParticleEffect::loop);
  t.field("duration", &ParticleEffect::duration);
  t.field("rate", &ParticleEffect::rate);
  t.field("color", &ParticleEffect::color);
  t.field("size", &ParticleEffect::size);
  t.op("Play", &ParticleEffect::Play);
  t.op("Stop", &ParticleEffect::Stop);
}

BUSGAME_REGISTER(ParticleEffect)

}  // namespace engine
