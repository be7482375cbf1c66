/*
 * Turns display setter calls into lines of text a test can compare, handed over in call order.
 */
#include "support/DisplayRecorder.h"

#include <cstdio>
#include <utility>

namespace testing_support {

void DisplayRecorder::SetFullscreen(bool on) {
  fullscreen_ = on;
  calls_.push_back(std::string("fullscreen ") + (on ? "1" : "0"));
}

void DisplayRecorder::SetVsync(bool on) {
  calls_.push_back(std::string("vsync ") + (on ? "1" : "0"));
}

void DisplayRecorder::SetRenderScale(float setting) {
  char text[32];
  // %g drops trailing zeros: 0.75 is written "0.75" and 1.0 as "1".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(setting));
  calls_.push_back(std::string("renderScale ") + text);
}

std::vector<std::string> DisplayRecorder::TakeCalls() {
  return std::exchange(calls_, {});
}

}  // namespace testing_support
