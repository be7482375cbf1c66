/*
 * Holds the share of the resolution the 3D view is drawn at, either fixed or stepped by averaged
 * frame times.
 */
#include "platform/backends/sdl_gl/RenderScale.h"

#include <algorithm>
#include <cstdlib>

namespace engine::sdl_gl {

RenderScale::RenderScale(float setting) {
  Set(setting);
}

void RenderScale::Start(std::string_view renderer, const char* rasterThreads) {
  const bool software = renderer.find("llvmpipe") != std::string_view::npos ||
                        renderer.find("softpipe") != std::string_view::npos;
  const bool single = rasterThreads && std::atoi(rasterThreads) <= 1;
  first_ = software && single ? kSoftwareSingle : 1.0f;
  // Applies the new first guess; a fixed share comes out unchanged.
  Set(setting_);
}

void RenderScale::Set(float setting) {
  setting_ = setting <= 0 ? kAuto : std::clamp(setting, kMin, 1.0f);
  current_ = automatic() ? first_ : setting_;
  sum_ = 0;
  frames_ = 0;
}

void RenderScale::FrameTook(double seconds) {
  if (!automatic()) return;
  sum_ += seconds;
  if (++frames_ < kWindow) return;
  const double mean = sum_ / frames_;
  sum_ = 0;
  frames_ = 0;
  // From 0.5, a mean of 30 ms steps down to 0.375, while anything from 10 to 25 ms holds.
  if (mean > kSlow)
    current_ = std::max(kMin, current_ - kStep);
  else if (mean < kFast)
    current_ = std::min(1.0f, current_ + kStep);
}

}  // namespace engine::sdl_gl
