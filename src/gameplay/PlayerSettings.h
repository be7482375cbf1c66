#pragma once
// The player's settings kept in the save, beside the progress keys: the sound and music switches
// and levels and the graphics choices. An old save without these keys reads the defaults below.
// Levels are stored in thousandths.
//
// "sound" is 1 while effects are heard: the switch's OFF stores 0 and keeps the level, ON stores
// 1 with the full level, and a slider stores its level with "sound" = (level > 0). "music" and
// "musicVolume" work the same way; a save without "musicVolume" plays each scene's own music
// level (the menu 0.1, a level 0.2).
#include "platform/app/DisplaySettings.h"
#include "platform/audio/Subtitles.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

class PlayerSettings {
 public:
  static constexpr const char* sound = "sound";              // 1 on (absent), 0 off
  static constexpr const char* soundVolume = "soundVolume";  // absent: 1000 (full)
  static constexpr const char* music = "music";              // 1 on (absent), 0 off
  static constexpr const char* musicVolume = "musicVolume";  // absent: the scene's level
  static constexpr const char* fullscreen =
      engine::DisplaySettings::kFullscreenKey;               // 1 fullscreen, 0 window (absent)
  static constexpr const char* vsync = "vsync";              // 1 on (absent), 0 off
  static constexpr const char* renderScale = "renderScale";  // percent, 0 automatic (absent)
  static constexpr const char* subtitles = engine::Subtitles::kSettingKey;  // 1 on (absent)

  // A key's value, or its default when the save has none.
  static int Get(const engine::KeyValueStore& store, const char* key);

  // The effects level in force: the stored level while "sound" is on, else 0.
  static float Sound(const engine::KeyValueStore& store);
  // The music level in force; sceneLevel when the save holds none.
  static float Music(const engine::KeyValueStore& store, float sceneLevel);
  static void SetSound(engine::KeyValueStore& store, bool on, float level);
  static void SetSoundOff(engine::KeyValueStore& store);
  static void SetMusic(engine::KeyValueStore& store, bool on, float level);
  static void SetMusicOff(engine::KeyValueStore& store);

  // The saved graphics choices into the platform's display settings.
  static void ApplyGraphics(const engine::KeyValueStore& store);

 private:
  // A switch and its level, in one batch.
  static void SetLevel(engine::KeyValueStore& store, const char* switchKey, const char* levelKey,
                       bool on, float level);
};
