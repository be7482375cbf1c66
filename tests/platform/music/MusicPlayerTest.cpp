/*
 * Checks that a music player hands its volume to its sound source, steps through its track list
 * and stops on deactivation. Tests build the player through Make, then advance the world in
 * half-second frames against clips registered as one second long.
 */
#include "platform/music/MusicPlayer.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "support/World.h"

namespace engine {
namespace {

class MusicPlayerTest : public ::testing::Test {
 protected:
  MusicPlayerTest() : world(0.5) {
    AudioClips::Register("test/music-a-1s.ogg", 1.0);
    AudioClips::Register("test/music-b-1s.ogg", 1.0);
    // Inactive until Make has filled in the tracks, so the player is never active with an empty
    // list.
    object.SetActive(false);
  }
  MusicPlayer& Make(std::initializer_list<std::string> tracks) {
    auto& m = object.AddComponent<MusicPlayer>();
    m.tracks = SceneArray<std::string>(tracks);
    object.SetActive(true);
    return m;
  }
  // Must stay declared before object, whose initialiser calls world.Create.
  testing_support::World world;  // 0.5 s frames
  Object& object = world.Create("Morv_Music");
};

TEST_F(MusicPlayerTest, VolumeReachesTheSoundEveryFrame) {
  MusicPlayer& m = Make({"test/music-a-1s.ogg"});
  ASSERT_NE(m.source(), nullptr);
  world.Frames(1);
  m.volume = 0.2f;
  world.Frames(1);
  EXPECT_FLOAT_EQ(m.source()->volume, 0.2f);
  m.volume = 0.0f;
  world.Frames(1);
  EXPECT_FLOAT_EQ(m.source()->effectiveVolume(), 0.0f);
  EXPECT_TRUE(m.source()->isPlaying());  // silenced, not stopped
}

TEST_F(MusicPlayerTest, TracksFollowEachOtherAndWrapAround) {
  MusicPlayer& m = Make({"test/music-a-1s.ogg", "test/music-b-1s.ogg"});
  EXPECT_EQ(m.source()->clip, "test/music-a-1s.ogg");
  world.Frames(3);  // a ends after 1 s; b starts when it is seen to have ended
  EXPECT_EQ(m.currentTrack(), 1);
  EXPECT_EQ(m.source()->clip, "test/music-b-1s.ogg");
  // Another 1.5 s outlasts b, so the index goes from 1 back to 0.
  world.Frames(3);
  EXPECT_EQ(m.currentTrack(), 0);
  EXPECT_TRUE(m.isPlaying());
}

TEST_F(MusicPlayerTest, SingleTrackLoopsAndDeactivationStops) {
  MusicPlayer& m = Make({"test/music-a-1s.ogg"});
  // Ten frames are 5 s, five times the clip's length, so a sound still playing must have
  // restarted.
  world.Frames(10);
  EXPECT_TRUE(m.source()->isPlaying());
  // No frame runs before the checks, so the stop has to happen within this call.
  object.SetActive(false);
  EXPECT_FALSE(m.isPlaying());
  EXPECT_FALSE(m.source()->isPlaying());
}

}  // namespace
}  // namespace engine
