// Sound: the content's clips and their lengths, and the mix of the scene's audio sources with
// the listener volume, pause, one-shots, pitch and placement; silent but running without a
// sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/WindowFixture.h"
#include "platform/backends/sdl_gl/AudioMixer.h"
#include "platform/backends/sdl_gl/ClipBank.h"
#include "platform/render/Camera.h"
#include "platform/store/ScopedEnv.h"
#include "support/World.h"

namespace engine::window_test {
namespace {

using sdl_gl::AudioMixer;
using sdl_gl::ClipBank;

class Mixing : public ::testing::Test {
 protected:
  // Peak level of each channel over the next frames of the mix.
  struct Peak {
    float left = 0, right = 0;
  };
  // Asks the mixer for interleaved stereo, left at 2f and right at 2f + 1, so frame 3 is at
  // indexes 6 and 7. Each call also moves the voices on by that many frames, which is how these
  // tests let sound time pass.
  Peak Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    Peak p;
    for (int f = 0; f < frames; ++f) {
      p.left = std::max(p.left, std::fabs(out[2 * f]));
      p.right = std::max(p.right, std::fabs(out[2 * f + 1]));
    }
    return p;
  }
  AudioSource& Source(const std::string& clip, float volume = 1) {
    AudioSource& s = world.Spawn<AudioSource>("Source");
    s.clip = clip;
    s.volume = volume;
    return s;
  }
  // A frame of the game, then the mixer hears about it.
  void Frame() {
    // The world goes first so that Sync sees this frame's state. A change to a source or the
    // listener is heard only after the next Frame, so tests call it between a change and Mix.
    world.Frames(1);
    mixer.Sync();
  }
  int ClipFrames() const { return static_cast<int>(kClipSeconds * mixer.rate()); }

  testing_support::World world;
  // Declared before the mixer, which is built on it; members are destroyed in reverse order, so
  // the bank outlives the mixer.
  ClipBank clips{WindowEnvironment::ContentDir() + "/audio"};
  // False asks for no sound device, so samples are drawn only by the test's own Mix calls and the
  // results do not depend on real time.
  AudioMixer mixer{clips, false};
};

TEST_F(Mixing, ClipsAreNamedByFileStemAndFileNameWithTheirLengths) {
  ASSERT_NE(clips.Find("tone"), nullptr);
  EXPECT_EQ(clips.Find("tone.wav"), clips.Find("tone"));
  EXPECT_EQ(clips.Find("horn"), nullptr);
  EXPECT_NEAR(*AudioClips::Length("tone"), kClipSeconds, 1e-3);
  EXPECT_NEAR(*AudioClips::Length("tone.wav"), kClipSeconds, 1e-3);
}

TEST_F(Mixing, AnUnreadableFileIsLeftOutWithAWarning) {
  const std::string dir = WindowEnvironment::ContentDir() + "/broken-audio";
  std::filesystem::create_directories(dir);
  // The folder may remain from an earlier run, and without overwriting the copy would throw on the
  // existing file.
  std::filesystem::copy_file(WindowEnvironment::ContentDir() + "/audio/tone.wav", dir + "/good.wav",
                             std::filesystem::copy_options::overwrite_existing);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // bank reads the folder.
  std::ofstream(dir + "/bad.wav") << "not a sound";
  const ClipBank bank(dir);
  EXPECT_EQ(bank.size(), 1u);
  EXPECT_NE(bank.Find("good"), nullptr);
  EXPECT_TRUE(world.log().Contains("audio: cannot read " + dir + "/bad.wav"));
}

TEST_F(Mixing, APlayingSourceSoundsAtItsVolumeTimesTheListenersVolume) {
  AudioSource& s = Source("tone", 0.5f);
  s.loop = true;
  s.Play();
  Frame();
  EXPECT_NEAR(Mix(2000).left, kClipAmplitude * 0.5f, 0.01f);
  // Both factors apply: 0.5 of the source times 0.5 of the listener leaves 0.25 of the clip's
  // amplitude.
  AudioListener::volume = 0.5f;
  Frame();
  const Peak p = Mix(2000);
  EXPECT_NEAR(p.left, kClipAmplitude * 0.25f, 0.01f);
  EXPECT_NEAR(p.right, p.left, 1e-6f) << "a flat 2D sound is centred";
  s.mute = true;
  Frame();
  EXPECT_EQ(Mix(2000).left, 0.0f);
  s.mute = false;
  AudioListener::pause = true;
  Frame();
  EXPECT_EQ(Mix(2000).left, 0.0f);
  AudioListener::pause = false;
  s.Stop();
  Frame();
  EXPECT_EQ(Mix(2000).left, 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(Mixing, APausedSourceResumesWhereItWas) {
  AudioSource& s = Source("tone");
  s.Play();
  Frame();
  // Leaves 500 frames of the clip. The 4000 mixed during the pause are far more than that, so a
  // voice that kept advancing while silent would have nothing left to play on resuming.
  Mix(ClipFrames() - 500);
  s.Pause();
  Frame();
  EXPECT_EQ(Mix(4000).left, 0.0f);
  s.UnPause();
  Frame();
  EXPECT_GT(Mix(400).left, 0.1f) << "the last 500 frames of the clip";
  Mix(100);
  EXPECT_EQ(Mix(400).left, 0.0f) << "and then it has ended";
}

TEST_F(Mixing, AClipEndsAfterItsLengthUnlessItLoopsAndPitchSpeedsItUp) {
  struct Case {
    bool loop;
    float pitch;
    // Used as the divisor of the clip's length: 2 at pitch 2, since the clip is over in half the
    // frames. The looping case never divides, so its 0 is harmless.
    int soundingFrames;  // of the clip's, at pitch 1
  };
  for (const Case c : {Case{false, 1.0f, 1}, Case{false, 2.0f, 2}, Case{true, 1.0f, 0}}) {
    SCOPED_TRACE(c.loop ? "loop" : "pitch " + std::to_string(c.pitch));
    AudioSource& s = Source("tone");
    s.loop = c.loop;
    s.pitch = c.pitch;
    s.Play();
    Frame();
    const int length = ClipFrames();
    if (c.loop) {
      Mix(length * 3);
      EXPECT_GT(Mix(1000).left, 0.1f);
    } else {
      // Stops 200 frames before the expected end. The next 100 must still sound, the 200 after
      // them run 100 past the end, and from there on the mix must be silent.
      Mix(length / c.soundingFrames - 200);
      EXPECT_GT(Mix(100).left, 0.1f);
      Mix(200);
      EXPECT_EQ(Mix(1000).left, 0.0f);
    }
    // Removes the source and lets the mixer notice, so the voice of one case, above all a looping
    // one, is not mixed into the next.
    world.engine().Destroy(s.gameObject());
    Frame();
  }
}

TEST_F(Mixing, OneShotsLayerOverTheMainClip) {
  AudioSource& s = Source("tone", 0.2f);
  s.loop = true;
  s.Play();
  s.PlayOneShot("tone", 1.0f);
  s.PlayOneShot("tone.wav", 1.0f);
  Frame();
  EXPECT_EQ(mixer.voiceCount(), 3u);
  // A one-shot's volume is multiplied by its source's, so all three voices play at 0.2. They start
  // in the same Sync and run in step, so their peaks add up to 0.6 of the amplitude.
  EXPECT_NEAR(Mix(2000).left, kClipAmplitude * 0.2f * 3, 0.02f);
}

TEST_F(Mixing, AnUnknownClipIsSilentWithOneWarning) {
  Source("horn").Play();
  Frame();
  // The second frame gives the mixer another chance to warn about the same clip; the count must
  // stay at one.
  Frame();
  EXPECT_EQ(Mix(1000).left, 0.0f);
  EXPECT_EQ(world.log().Count("audio: no clip named 'horn'"), 1);
}

TEST_F(Mixing, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
  world.Spawn<Camera>("Camera");  // at the origin, looking along +Z, +X to its right
  AudioSource& s = Source("tone");
  s.loop = true;
  s.spatialBlend = 1;
  // Straight to the camera's right at twice the near distance, where the gain is near distance
  // over distance, or one half.
  s.transform().localPosition = {AudioMixer::kNearDistance * 2, 0, 0};
  s.Play();
  Frame();
  const Peak p = Mix(2000);
  EXPECT_NEAR(p.right, kClipAmplitude * 0.5f, 0.01f) << "half as loud at twice the near distance";
  EXPECT_LT(p.left, p.right * 0.5f);
}

// No sound card: the game says so once and runs on silently; with the dummy driver the device
// opens and runs.
TEST(MixerDevice, WithoutADeviceTheMixerRunsSilently) {
  testing_support::World world;
  ClipBank clips(WindowEnvironment::ContentDir() + "/audio");
  {
    // SDL reads this variable when its audio starts, so it must be set before the mixer is made.
    // The inner block ends the first mixer and restores the variable before the dummy driver is
    // chosen.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioMixer mixer(clips, true);
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_TRUE(world.log().Contains("the game runs silent"));
    // 100 stereo frames take 200 floats. Sync and Mix must still work when no device was opened.
    std::vector<float> out(200);
    mixer.Sync();
    mixer.Mix(out.data(), 100);
  }
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer(clips, true);
  EXPECT_TRUE(mixer.hasDevice());
  EXPECT_GT(mixer.rate(), 0);
}

}  // namespace
}  // namespace engine::window_test
