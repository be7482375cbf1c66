#pragma once
// DisplayApplier: puts the player's display settings (DisplaySettings) on the display, once after
// every frame of the window loop. Each look hands over what changed since the last one, in this
// order: fullscreen, the render scale, vsync (on only while Application::targetFrameRate leaves
// the pacing to the display). The first look sets vsync, and fullscreen and the render scale
// where they differ from what the display opened with.
//
// A display switched by its own keys (the window's F11 or Alt+Enter) makes that the setting, and
// the choice is saved at once (DisplaySettings::kFullscreenKey), whatever shows: the next run
// opens the same way and a settings panel opened later shows it.
namespace engine {

class DisplayTarget;
class KeyValueStore;

class DisplayApplier {
 public:
  // openedRenderScale: the render scale the display was opened with.
  DisplayApplier(DisplayTarget& target, float openedRenderScale);

  // store: where the display's own switch is saved (null: not saved).
  void Apply(KeyValueStore* store);

 private:
  DisplayTarget& target_;
  bool fullscreen_;  // as last applied or seen
  float renderScale_;
  int vsync_ = -1;  // -1: not yet set
};

}  // namespace engine
