/*
 * Plays a list of tracks through an AudioSource on the same object. Awake finds or adds that
 * source, and StartTrack needs it, so Play must come after Awake. LateUpdate then refreshes the
 * volume and moves on when a track has ended.
 */
#include "platform/music/MusicPlayer.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace engine {

void MusicPlayer::Awake() {
  AudioSource* s = gameObject().GetComponent<AudioSource>();
  if (!s) s = &gameObject().AddComponent<AudioSource>();
  source_ = s;
}

void MusicPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void MusicPlayer::OnDisable() {
  Stop();
}

void MusicPlayer::Play() {
  playing_ = true;
  track_ = 0;
  StartTrack();
}

void MusicPlayer::Stop() {
  playing_ = false;
  if (AudioSource* s = source_.get()) s->Stop();
}

void MusicPlayer::Next() {
  if (tracks.empty()) return;
  // Wraps around: with three tracks, index 2 is followed by 0.
  track_ = (track_ + 1) % tracks.size();
  StartTrack();
}

void MusicPlayer::StartTrack() {
  AudioSource& s = *source_;
  if (!tracks.empty()) {
    s.clip = tracks[track_];
    s.loop = tracks.size() == 1;
  } else {
    s.loop = true;
  }
  // Set before Play so the track starts at the right loudness; a volume of 0.8 with a gain of 1.5
  // gives 1.2, capped at 1.
  s.volume = std::clamp(volume * gain, 0.0f, 1.0f);
  if (!s.clip.empty()) s.Play();
}

void MusicPlayer::LateUpdate() {
  AudioSource* s = source_.get();
  if (!s) return;
  s->volume = std::clamp(volume * gain, 0.0f, 1.0f);
  // A paused source is not playing either, so it is excluded here, or pausing would skip to the
  // next track.
  if (playing_ && !s->isPlaying() && !s->isPaused() && tracks.size() > 1) Next();
}

void MusicPlayer::Describe(TypeInfo<MusicPlayer>& t) {
  t.field("volume", &MusicPlayer::volume);
  t.field("tracks", &MusicPlayer::tracks);
  t.field("playOnAwake", &MusicPlayer::playOnAwake);
  t.op("Play", &MusicPlayer::Play);
  t.op("Stop", &MusicPlayer::Stop);
  t.op("Next", &MusicPlayer::Next);
  t.op("SetVolume", &MusicPlayer::SetVolume);
}

BUSGAME_REGISTER(MusicPlayer)

}  // namespace engine
