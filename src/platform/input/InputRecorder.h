#pragma once
// InputRecorder: writes every input that passes through InputFeed to a plain-text file, one per
// line, with the frame it was fed in, so InputReplay can feed the same inputs at the same frames.
//
// The file:
//   # busgame input recording            lines starting with '#' are comments (the first lines
//   # ...                                 say how the run was started)
//   FRAME EVENT                          EVENT as InputEvent::ToText writes it
//   FRAME end                            the last line: the recorded run stopped after FRAME
//                                         frames
// FRAME is Time::frameCount when the input was fed: the number of frames run so far. An input
// fed between frames F and F+1 (or during frame F) is read by the game in frame F+1.
// Example:
//   0 focus lost
//   0 focus gained
//   37 key UpArrow down
//   52 pointer down 0 640.5 360.5
//   52 pointer up 0 640.5 360.5
//   90 key UpArrow up
//   1200 end
// Each line is flushed as it is written, so a run that crashes still leaves its inputs.
#include <cstdio>
#include <string>

namespace engine {

class InputRecorder {
 public:
  // Opens (truncates) the file and starts listening. `about` goes into the header comment (the
  // command line, the seed). Throws std::runtime_error when the file can't be written.
  InputRecorder(const std::string& path, const std::string& about);
  // Writes the end line (Finish) if not yet done.
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Stops listening and writes "FRAME end" with the frames run so far.
  void Finish();
  const std::string& path() const { return path_; }

  static constexpr const char* kHeader = "# busgame input recording";

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int listener_ = 0;
};

}  // namespace engine
