#pragma once
// InputReplay: feeds an input recording (see InputRecorder for the format) back through
// InputFeed at the frames it was recorded in. The app calls FeedDue before every frame; with the
// same command line, content and save, the run repeats the recorded one frame for frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace engine {

class InputReplay {
 public:
  struct Timed {
    std::int64_t frame;
    InputEvent event;
  };

  // Reads the recording; throws std::runtime_error naming the file and line of a broken line
  // (frames must not go backwards; the end line is optional).
  static InputReplay FromText(const std::string& text, const std::string& name);
  static InputReplay LoadFile(const std::string& path);

  // Feeds every input recorded at a frame up to `framesRun` (Time::frameCount before the next
  // frame) that has not been fed yet.
  void FeedDue(std::int64_t framesRun);
  // Frames the recorded run lasted (its end line), or -1 when the file has none.
  std::int64_t endFrame() const { return end_; }
  const std::vector<Timed>& inputs() const { return inputs_; }

 private:
  std::vector<Timed> inputs_;
  std::size_t next_ = 0;
  std::int64_t end_ = -1;
};

}  // namespace engine
