/*
 * Compares the wanted settings with the values last applied or seen and calls the target only for
 * differences, so running it every frame costs little.
 */
#include "platform/app/DisplayApplier.h"

#include "platform/app/Application.h"
#include "platform/app/DisplaySettings.h"
#include "platform/app/DisplayTarget.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

DisplayApplier::DisplayApplier(DisplayTarget& target, float openedRenderScale)
    : target_(target), fullscreen_(target.fullscreen()), renderScale_(openedRenderScale) {}

void DisplayApplier::Apply(KeyValueStore* store) {
  // Counts as the display's own switch only while the setting is unchanged; if both moved since
  // the last look, the setting wins below.
  if (target_.fullscreen() != fullscreen_ && DisplaySettings::fullscreen == fullscreen_) {
    // Switched by the display's own keys: the setting follows it, and is kept.
    fullscreen_ = DisplaySettings::fullscreen = target_.fullscreen();
    if (store) store->SetInt(DisplaySettings::kFullscreenKey, fullscreen_ ? 1 : 0);
  } else if (DisplaySettings::fullscreen != fullscreen_) {
    fullscreen_ = DisplaySettings::fullscreen;
    if (target_.fullscreen() != fullscreen_) target_.SetFullscreen(fullscreen_);
  }
  const float scale = DisplaySettings::EffectiveRenderScale();
  if (scale != renderScale_) {
    renderScale_ = scale;
    target_.SetRenderScale(scale);
  }
  const int vsync = Application::targetFrameRate <= 0 && DisplaySettings::vsync ? 1 : 0;
  // The initial -1 equals neither 0 nor 1, so the first look gets through. A targetFrameRate of 60
  // gives 0 whatever the player's vsync setting.
  if (vsync != vsync_) {
    vsync_ = vsync;
    target_.SetVsync(vsync == 1);
  }
}

}  // namespace engine
