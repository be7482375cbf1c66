#pragma once
// The player's display wishes: fullscreen, vsync and the render scale of the 3D view. The game
// sets them (from its save and its settings panel); the window loop applies a change from the
// next frame, and sets (and saves) fullscreen when the player switches the window with its keys
// (F11).
// Headless runs keep them and apply nothing.
//
// renderScaleForRun is the command line's render scale (the window loop sets it): while above 0
// it wins over renderScale for this run; the game clears it when the player picks a render
// scale. Screenshots keep their own fixed look and apply none of these.
namespace engine {

struct DisplaySettings {
  // The save's key of the fullscreen choice (1 fullscreen, 0 window): the window's own switch is
  // saved under it (DisplayApplier).
  static constexpr const char* kFullscreenKey = "fullscreen";

  static inline bool fullscreen = false;
  static inline bool vsync = true;
  static inline float renderScale = 0;  // a share from 0.25 to 1, or 0 for the automatic choice
  static inline float renderScaleForRun = 0;

  static float EffectiveRenderScale() {
    return renderScaleForRun > 0 ? renderScaleForRun : renderScale;
  }
  // A new engine: a window at the automatic render scale with vsync.
  static void Reset() {
    fullscreen = false;
    vsync = true;
    renderScale = 0;
    renderScaleForRun = 0;
  }
};

}  // namespace engine
