/*
 * Translates between the integers in the store and the levels and flags the game uses. Reads with
 * a fixed default go through Get, so an absent key needs no write first. A switch and its level
 * are separate keys, and a switch that is off wins over whatever level is stored.
 */
#include "gameplay/PlayerSettings.h"

#include <cmath>
#include <cstring>

#include "platform/app/DisplaySettings.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr float kThousandths = 1000.0f;

int ToThousandths(float level) {
  // Rounds to the nearest thousandth, as a plain cast would cut a product just under a whole
  // number down by one. The level isn't clamped: 0.5 stores 500, 1.2 stores 1200.
  return static_cast<int>(std::lround(level * kThousandths));
}

}  // namespace

int PlayerSettings::Get(const engine::KeyValueStore& store, const char* key) {
  if (store.HasKey(key)) return store.GetInt(key);
  struct Default {
    const char* key;
    int value;
  };
  static constexpr Default kDefaults[] = {
      {sound, 1}, {soundVolume, 1000}, {music, 1}, {vsync, 1}, {subtitles, 1}};
  // Compares the characters, not the pointers, because a caller may pass a key held in its own
  // string, as the marks of SettingsPanel do.
  for (const Default& d : kDefaults)
    if (std::strcmp(d.key, key) == 0) return d.value;
  // Fullscreen and renderScale get their defaults here. So would musicVolume, which is why Music
  // tests HasKey before reading it.
  return 0;
}

float PlayerSettings::Sound(const engine::KeyValueStore& store) {
  if (Get(store, sound) == 0) return 0.0f;
  return static_cast<float>(Get(store, soundVolume)) / kThousandths;
}

float PlayerSettings::Music(const engine::KeyValueStore& store, float sceneLevel) {
  if (Get(store, music) == 0) return 0.0f;
  if (!store.HasKey(musicVolume)) return sceneLevel;
  return static_cast<float>(store.GetInt(musicVolume)) / kThousandths;
}

void PlayerSettings::SetSound(engine::KeyValueStore& store, bool on, float level) {
  SetLevel(store, sound, soundVolume, on, level);
}

void PlayerSettings::SetSoundOff(engine::KeyValueStore& store) {
  store.SetInt(sound, 0);
}

void PlayerSettings::SetMusic(engine::KeyValueStore& store, bool on, float level) {
  SetLevel(store, music, musicVolume, on, level);
}

void PlayerSettings::SetMusicOff(engine::KeyValueStore& store) {
  store.SetInt(music, 0);
}

void PlayerSettings::SetLevel(engine::KeyValueStore& store, const char* switchKey,
                              const char* levelKey, bool on, float level) {
  store.Batch([&] {
    store.SetInt(switchKey, on ? 1 : 0);
    store.SetInt(levelKey, ToThousandths(level));
  });
}

void PlayerSettings::ApplyGraphics(const engine::KeyValueStore& store) {
  engine::DisplaySettings::fullscreen = Get(store, fullscreen) == 1;
  engine::DisplaySettings::vsync = Get(store, vsync) != 0;
  engine::DisplaySettings::renderScale = static_cast<float>(Get(store, renderScale)) / 100.0f;
}
