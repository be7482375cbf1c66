/*
 * Turns the text of a recording into a list of timed inputs and hands them out as the run's frame
 * count advances. FromText checks every line before anything is fed, so FeedDue can walk the list
 * with one cursor. That walk relies on the frames never decreasing, which the parser enforces.
 */
#include "platform/input/InputReplay.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/input/InputFeed.h"

namespace engine {

InputReplay InputReplay::FromText(const std::string& text, const std::string& name) {
  InputReplay replay;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(name + ":" + std::to_string(number) + ": " + why);
    };
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Blank lines and comments were skipped above, so they may still follow the end line.
    if (replay.end_ >= 0) fail("nothing may follow the end line");
    const auto space = line.find(' ');
    std::int64_t frame = -1;
    const char* end = line.data() + (space == std::string::npos ? line.size() : space);
    auto [ptr, ec] = std::from_chars(line.data(), end, frame);
    // The number must stop exactly at the first space: "120 end" gives frame 120, while "12x end"
    // fails because parsing stops at the x.
    if (ec != std::errc() || ptr != end || frame < 0 || space == std::string::npos)
      fail("a line starts with its frame number and an event");
    // Equal frames pass, so several inputs can share one frame. The end line goes through this
    // check too.
    if (!replay.inputs_.empty() && frame < replay.inputs_.back().frame)
      fail("frame " + std::to_string(frame) + " comes before the line above's");
    const std::string rest = line.substr(space + 1);
    if (rest == "end") {
      replay.end_ = frame;
      continue;
    }
    std::string error;
    auto event = InputEvent::Parse(rest, error);
    if (!event) fail(error);
    replay.inputs_.push_back({frame, std::move(*event)});
  }
  return replay;
}

InputReplay InputReplay::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the input recording " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return FromText(text.str(), path);
}

void InputReplay::FeedDue(std::int64_t framesRun) {
  // Inputs of skipped frames are caught up in order: with frames 3, 3 and 5, a call with 4 feeds
  // both 3s and leaves the 5.
  while (next_ < inputs_.size() && inputs_[next_].frame <= framesRun)
    InputFeed::Feed(inputs_[next_++].event);
}

}  // namespace engine
