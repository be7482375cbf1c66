#pragma once
// A display that writes down every call DisplayApplier makes on it, for tests of how the display
// settings reach the window; SwitchByItsKeys is the window's own F11.
#include <string>
#include <vector>

#include "platform/app/DisplayTarget.h"

namespace testing_support {

class DisplayRecorder final : public engine::DisplayTarget {
 public:
  explicit DisplayRecorder(bool fullscreen = false) : fullscreen_(fullscreen) {}

  bool fullscreen() const override { return fullscreen_; }
  void SetFullscreen(bool on) override;
  void SetVsync(bool on) override;
  void SetRenderScale(float setting) override;

  // The player pressed F11: the display switches without being asked.
  void SwitchByItsKeys() { fullscreen_ = !fullscreen_; }
  // "fullscreen 1", "vsync 0", "renderScale 0.75", in the order they came; cleared by the reader.
  std::vector<std::string> TakeCalls();

 private:
  bool fullscreen_;
  std::vector<std::string> calls_;
};

}  // namespace testing_support
