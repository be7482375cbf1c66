/*
 * The handlers write a choice to the store, and Refresh reads the store back into the marks and
 * sliders. The panel therefore keeps no state of its own to fall out of step, and a handler
 * needn't update the display. Refresh runs on enabling and in every LateUpdate.
 */
#include "gameplay/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "gameplay/PlayerSettings.h"
#include "platform/app/DisplaySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"

namespace {

constexpr int kLowestScale = 25;

// Moves a slider to a level without calling its bindings; a level it already shows (to within
// a stored thousandth) leaves it alone, so a drag in progress is not disturbed.
void Follow(engine::Slider* slider, float level) {
  if (slider && std::abs(slider->value() - level) > 0.0005f) slider->SetValueWithoutNotify(level);
}

}  // namespace

void SettingsPanel::Mark::DescribeRecord(engine::RecordInfo<Mark>& r) {
  r.field("key", &Mark::key);
  r.field("value", &Mark::value);
  r.field("mark", &Mark::mark);
}

void SettingsPanel::SetSubtitles(int on) {
  engine().store().SetInt(PlayerSettings::subtitles, on ? 1 : 0);
}

void SettingsPanel::SetFullscreen(int on) {
  engine().store().SetInt(PlayerSettings::fullscreen, on ? 1 : 0);
  // ApplyGraphics reads its values from the store, so the new choice has to be written first.
  PlayerSettings::ApplyGraphics(engine().store());
}

void SettingsPanel::SetVsync(int on) {
  engine().store().SetInt(PlayerSettings::vsync, on ? 1 : 0);
  PlayerSettings::ApplyGraphics(engine().store());
}

void SettingsPanel::SetRenderScale(int percent) {
  // Zero or less means automatic; other values are held to 25 to 100, so 10 stores 25 and 150
  // stores 100.
  const int stored = percent <= 0 ? 0 : std::clamp(percent, kLowestScale, 100);
  engine().store().SetInt(PlayerSettings::renderScale, stored);
  PlayerSettings::ApplyGraphics(engine().store());
  engine::DisplaySettings::renderScaleForRun = 0;
}

void SettingsPanel::Awake() {
  if (debugAds) debugAds->SetActive(showDebugAds);
}

void SettingsPanel::OnEnable() {
  // Brings the marks up to date on enabling, without waiting for the first LateUpdate.
  Refresh();
}

void SettingsPanel::LateUpdate() {
  Refresh();
}

void SettingsPanel::Refresh() {
  engine::KeyValueStore& store = engine().store();
  for (int k = 0; k < marks.size(); ++k) {
    const Mark& m = marks[k];
    // Marks with the same key and different values work as a group with at most one shown. Get
    // supplies defaults, so with no saved vsync the mark for value 1 shows.
    const bool chosen = PlayerSettings::Get(store, m.key.c_str()) == m.value;
    if (m.mark->activeSelf() != chosen) m.mark->SetActive(chosen);
  }
  // Sound gives 0 while its switch is off, so the slider drops to 0 although the stored level is
  // kept.
  Follow(soundSlider.get(), PlayerSettings::Sound(store));
  Follow(musicSlider.get(), PlayerSettings::Music(store, musicLevel));
}

void SettingsPanel::Describe(engine::TypeInfo<SettingsPanel>& t) {
  t.field("marks", &SettingsPanel::marks);
  t.field("soundSlider", &SettingsPanel::soundSlider);
  t.field("musicSlider", &SettingsPanel::musicSlider);
  t.field("musicLevel", &SettingsPanel::musicLevel);
  t.field("debugAds", &SettingsPanel::debugAds);
  t.op("SetSubtitles", &SettingsPanel::SetSubtitles);
  t.op("SetFullscreen", &SettingsPanel::SetFullscreen);
  t.op("SetVsync", &SettingsPanel::SetVsync);
  t.op("SetRenderScale", &SettingsPanel::SetRenderScale);
}

BUSGAME_REGISTER(SettingsPanel)
