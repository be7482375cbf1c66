#pragma once
// A settings panel (the menu's settings, the gameplay scene's pause panel): it shows the player's
// current choice of every switch and slider, and holds the switches that have no other owner
// (subtitles and graphics). Each frame while the panel shows, every mark is shown when its saved
// setting holds its value (a gold bar on the chosen button of a switch) and the sliders follow
// the levels in force, so a choice made anywhere (a button, a key, the other scene) reads right.
//
// The graphics switches store their choice and hand it to the platform's display settings,
// which the window applies; a chosen render scale also ends the command line's one for the run.
// A window switched to or from fullscreen by its own keys saves that choice itself
// (DisplayApplier), and the marks show it.
//
// A panel may carry ad test buttons (debugAds): they show in debug builds only (built without
// NDEBUG), from the panel's first showing on; a release build never shows them.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Slider;
}  // namespace engine

class SettingsPanel : public engine::Behaviour {
 public:
#ifdef NDEBUG
  static constexpr bool kDebugBuild = false;
#else
  static constexpr bool kDebugBuild = true;
#endif

  // A mark shown while the saved setting `key` (PlayerSettings::Get) holds `value`.
  struct Mark {
    std::string key;
    int value = 0;
    engine::Ref<engine::Object> mark;
    static void DescribeRecord(engine::RecordInfo<Mark>& r);
  };

  engine::SceneArray<Mark> marks;
  engine::Ref<engine::Slider> soundSlider;  // optional
  engine::Ref<engine::Slider> musicSlider;  // optional
  float musicLevel = 0.1f;                  // the scene's music level while the save has none
  engine::Ref<engine::Object> debugAds;     // optional: hidden in the scene
  // Whether debugAds shows: this build's kind, not scene data (a test sets it to see the other
  // kind's panel, before the panel first shows).
  bool showDebugAds = kDebugBuild;

  void SetSubtitles(int on);
  void SetFullscreen(int on);
  void SetVsync(int on);
  // percent: 25 to 100, or 0 for the automatic choice.
  void SetRenderScale(int percent);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(engine::TypeInfo<SettingsPanel>& t);

 private:
  void Refresh();
};
