/*
 * Writes a header, then a line for each event InputFeed passes on, from construction until Finish
 * or destruction. The frame number is read from Time::frameCount as the event arrives.
 */
#include "platform/input/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"

namespace engine {

InputRecorder::InputRecorder(const std::string& path, const std::string& about) : path_(path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_)
    throw std::runtime_error("cannot write the input recording " + path + ": " +
                             std::strerror(errno));
  std::fprintf(file_,
               "%s\n# %s\n# One input per line: FRAME EVENT, FRAME = frames run when it was fed;\n"
               "# replay with --replay FILE and the same command line (seed, level) and save.\n",
               kHeader, about.c_str());
  std::fflush(file_);
  // Registered after the header is written, so no event can precede it. The lambda holds this, so
  // the recorder must outlive its registration.
  listener_ = InputFeed::AddListener([this](const InputEvent& e) {
    std::fprintf(file_, "%lld %s\n", static_cast<long long>(Time::frameCount), e.ToText().c_str());
    std::fflush(file_);
  });
}

InputRecorder::~InputRecorder() {
  Finish();
}

void InputRecorder::Finish() {
  if (!file_) return;
  // Stops the listener before the file closes, as it writes to file_.
  InputFeed::RemoveListener(listener_);
  std::fprintf(file_, "%lld end\n", static_cast<long long>(Time::frameCount));
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
