#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : world(0.1) {
    AudioClips::Register("test/horn-0.5s.wav", 0.5);
    world.Frames(1);  // the source has started
  }
  testing_support::World world;  // 0.1 s frames
  Object& object = world.Create("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
};

// How long isPlaying stays true after Play, by looping and by whether the length is known.
TEST_F(AudioSourceTest, PlaysUntilTheClipEnds) {
  struct Case {
    const char* clip;
    bool loop;
    int framesPlaying;  // 0.1 s frames after the Play frame with isPlaying still true
  };
  const Case cases[] = {
      {"test/horn-0.5s.wav", false, 4},   // ends at 0.5 s
      {"test/unknown.wav", false, 9},     // unknown length: 1 s
      {"test/horn-0.5s.wav", true, 100},  // loops until stopped
      {"test/unknown.wav", true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + (c.loop ? " looping" : ""));
    source.clip = c.clip;
    source.loop = c.loop;
    source.Play();
    world.Frames(1);  // the frame of Play doesn't count: the clip starts at its end
    int frames = 0;
    while (source.isPlaying() && frames < 100) {
      world.Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesPlaying);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
  }
}

// The backend registers a clip's length once it has loaded the clip, which may be after the clip
// started: a playing clip ends at the length registered last.
TEST_F(AudioSourceTest, ALengthRegisteredWhileTheClipPlaysEndsItThere) {
  struct Case {
    const char* clip;
    double lengthBefore;  // 0: none registered when it starts
  };
  const Case cases[] = {{"test/late-0.3s.wav", 0}, {"test/changed-0.3s.wav", 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    if (c.lengthBefore > 0) AudioClips::Register(c.clip, c.lengthBefore);
    source.clip = c.clip;
    source.Play();
    world.Frames(2);  // the frame of Play, then 0.1 s
    AudioClips::Register(c.clip, 0.3);
    int frames = 0;
    while (source.isPlaying() && frames < 100) {
      world.Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, 1);  // 0.2 s, then the end at 0.3 s
  }
}

TEST_F(AudioSourceTest, SoundsGoOnAtTimeScaleZero) {
  source.clip = "test/horn-0.5s.wav";
  source.Play();
  Time::timeScale = 0;
  world.Frames(6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndPauseHolds) {
  source.clip = "test/horn-0.5s.wav";
  source.Play();
  world.Frames(3);
  const auto serial = source.playSerial();
  source.Play();
  EXPECT_EQ(source.playSerial(), serial + 1);
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  world.Frames(2);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  world.Frames(20);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  world.Frames(3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, InactiveSourceRefusesToPlayWithAWarning) {
  object.SetActive(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(world.log().Contains("AudioSource on '/Speaker' is disabled or inactive"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEachActivationAndDeactivationStops) {
  source.loop = true;
  source.playOnAwake = true;
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlayWithoutTouchingTheMainClip) {
  source.PlayOneShot("test/horn-0.5s.wav");
  source.PlayOneShot("test/horn-0.5s.wav", 0.5f);
  EXPECT_FALSE(source.isPlaying());
  ASSERT_EQ(source.oneShots().size(), 2u);
  EXPECT_NE(source.oneShots()[0].serial, source.oneShots()[1].serial);
  world.Frames(5);
  EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, LoudnessFollowsTheListenerAndMute) {
  source.volume = 0.5f;
  AudioListener::volume = 0.4f;
  EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.2f);
  source.mute = true;
  EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.0f);
  source.mute = false;
  AudioListener::volume = 3.0f;  // out of range reads as full
  EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.5f);
}

TEST(AudioListenerTest, ANewEngineStartsAtFullVolume) {
  AudioListener::volume = 0.1f;
  testing_support::World world;
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
}  // namespace engine
