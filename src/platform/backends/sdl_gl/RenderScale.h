#pragma once
// The share of the window's resolution that the 3D view is drawn at (the UI is always drawn at
// full resolution over it): a set share from kMin to 1 (1, the look of record), or kAuto.
//
// The automatic choice starts from the renderer: a hardware one draws at 1; a software one (Mesa's
// llvmpipe, softpipe) at kSoftwareSingle when it rasterises on the calling thread alone
// (LP_NUM_THREADS=0 or 1) and at 1 when it has threads of its own. Then, while the game runs in a
// window, FrameTook steps the share down by kStep after kWindow frames whose mean time exceeds
// kSlow, and back up after kWindow frames under kFast at a lower share (never above 1).
#include <string_view>

namespace engine::sdl_gl {

class RenderScale {
 public:
  static constexpr float kAuto = 0;
  static constexpr float kMin = 0.25f;
  static constexpr float kSoftwareSingle = 0.5f;
  static constexpr float kStep = 0.125f;
  static constexpr int kWindow = 60;          // frames averaged before a step
  static constexpr double kSlow = 1.0 / 40;   // seconds: step down above this mean
  static constexpr double kFast = 1.0 / 100;  // seconds: step up below this mean

  // setting: kAuto or a share (clamped to kMin..1).
  explicit RenderScale(float setting = kAuto);

  // The automatic choice's first guess, from GL_RENDERER and the LP_NUM_THREADS value (null:
  // unset).
  void Start(std::string_view renderer, const char* rasterThreads);
  // Called after each shown frame with its time; only the automatic choice moves.
  void FrameTook(double seconds);
  // Sets a share or kAuto (the automatic choice starts again from its first guess).
  void Set(float setting);

  float current() const { return current_; }
  bool automatic() const { return setting_ == kAuto; }

 private:
  float setting_ = kAuto;
  float first_ = 1;  // the automatic choice's first guess
  float current_ = 1;
  double sum_ = 0;
  int frames_ = 0;
};

}  // namespace engine::sdl_gl
