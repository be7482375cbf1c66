#pragma once
// The engine log. The game's own lines go through Info exactly as written; engine errors caught
// at callback boundaries go through Error with text that starts with "error: ".
//
// An error repeated every frame must not flood the log: an identical error line is written at
// most once a second (Time::realtimeSinceStartup, so it holds at time scale 0 and is
// deterministic under a fixed step); the next one written after that ends with
// " (repeated N times in the last second)".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  double gameTime;  // Time::time when the line was written
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Starts the repeat limit afresh (a new engine: its clock starts at 0 again).
  static void ForgetRepeats();

  // Sinks receive every line; the returned id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // A sink that prints "[t=12.34] text" to stderr (headless and windowed runs).
  static Sink StderrSink();
  // A sink that appends "[t=12.34] text" lines to a file; empty when the file can't be opened.
  // Lines that fail to be written (disk full) wait and go out once there is room (LogFile).
  static Sink FileSink(const std::string& path);
};

// Keeps every line written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Entries() const { return lines_; }
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view text) const;  // some line contains text
  int Count(std::string_view text) const;      // lines that contain text
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_;
};

std::string FormatLogLine(const LogLine& line);

}  // namespace engine
