// The engine's hum follows the bus: silent with the engine off, idling when it runs, higher and
// louder as the bus speeds up and while the throttle is down.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSound.h"
#include "platform/vehicle/BusScene.h"

namespace {

using engine::AudioSource;
using engine::EngineSound;

struct Hum {
  vehicle_test::BusScene s;
  AudioSource& source = s.world.Add<AudioSource>(s.bus);
  EngineSound& sound = s.world.Add<EngineSound>(s.bus);
  Hum() {
    source.clip = "engine";
    sound.car = s.car;
    sound.source = source;
  }
};

TEST(EngineSound, IsSilentWithTheEngineOffAndIdlesWhenItRuns) {
  Hum h;
  h.s.car.KillEngine();
  h.s.Settle();
  EXPECT_FALSE(h.source.isPlaying());
  h.s.car.StartEngine();
  h.s.world.Frames(1);
  EXPECT_TRUE(h.source.isPlaying());
  EXPECT_TRUE(h.source.loop);
  EXPECT_NEAR(h.source.pitch, h.sound.idlePitch, 0.01f);
  EXPECT_NEAR(h.source.volume, h.sound.idleVolume, 0.01f);
  h.s.car.KillEngine();
  h.s.world.Frames(1);
  EXPECT_FALSE(h.source.isPlaying());
}

TEST(EngineSound, PitchAndVolumeRiseWithSpeedAndThrottle) {
  Hum h;
  h.s.Settle();
  const float idlePitch = h.source.pitch, idleVolume = h.source.volume;
  float lastPitch = idlePitch;
  for (float kmh : {15.0f, 30.0f, 45.0f}) {
    h.s.AccelerateTo(kmh);
    h.s.world.Frames(1);
    EXPECT_GT(h.source.pitch, lastPitch) << kmh << " km/h";
    lastPitch = h.source.pitch;
  }
  const float onThrottle = h.source.volume;
  EXPECT_GT(onThrottle, idleVolume);
  // Off the throttle at about the same speed: quieter and lower, but above idle.
  h.s.car.throttle = 0;
  h.s.world.RunFor(0.5);
  EXPECT_LT(h.source.volume, onThrottle);
  EXPECT_LT(h.source.pitch, lastPitch);
  EXPECT_GT(h.source.pitch, idlePitch);
}

}  // namespace
