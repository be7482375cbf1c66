#pragma once
// MusicPlayer: background music on its object. It plays its tracks (clip names) one after the
// other and starts over after the last; a single track loops. Without tracks it plays the clip
// of the AudioSource on its object, looping. The sound goes out through that AudioSource (one
// is added when the object has none), whose volume follows `volume` (0..1) times `gain` every
// frame, so level scripts set the music's loudness by setting `volume` and the player's music
// level scales it through `gain` (1: as the scripts set it).
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class MusicPlayer : public Behaviour {
 public:
  float volume = 1.0f;
  float gain = 1.0f;  // not a scene field: the game's player setting
  SceneArray<std::string> tracks;
  bool playOnAwake = true;

  void Play();
  void Stop();
  void Next();
  void SetVolume(float v) { volume = v; }
  bool isPlaying() const { return playing_; }
  int currentTrack() const { return track_; }
  AudioSource* source() const { return source_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Describe(TypeInfo<MusicPlayer>& t);

 private:
  void StartTrack();

  Ref<AudioSource> source_;
  bool playing_ = false;
  int track_ = 0;
};

}  // namespace engine
