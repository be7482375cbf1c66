#include "platform/core/Log.h"

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/core/LogFile.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

// An identical error line is written at most once a second of real time.
constexpr double kRepeatInterval = 1.0;
constexpr std::size_t kMaxRepeatEntries = 512;

struct Repeat {
  double shownAt;  // Time::realtimeSinceStartup when the line was last written
  long held;       // identical lines not written since
};

std::unordered_map<std::string, Repeat>& Repeats() {
  static std::unordered_map<std::string, Repeat> repeats;
  return repeats;
}

// False when text repeats an error written less than a second ago; otherwise text gets the count
// of the repeats held back since it was last written.
bool PassRepeat(std::string& text) {
  auto& repeats = Repeats();
  const double now = Time::realtimeSinceStartup;
  if (repeats.size() >= kMaxRepeatEntries) {
    for (auto it = repeats.begin(); it != repeats.end();)
      it = now - it->second.shownAt >= kRepeatInterval - 1e-9 ? repeats.erase(it) : std::next(it);
  }
  auto [it, fresh] = repeats.try_emplace(text, Repeat{now, 0});
  if (fresh) return true;
  Repeat& r = it->second;
  if (now >= r.shownAt && now - r.shownAt < kRepeatInterval - 1e-9) {
    ++r.held;
    return false;
  }
  if (r.held > 0)
    text += " (repeated " + std::to_string(r.held) + (r.held == 1 ? " time" : " times") +
            " in the last second)";
  r = {now, 0};
  return true;
}

void Write(LogLevel level, std::string_view text) {
  LogLine line{level, Time::time, std::string(text)};
  if (level == LogLevel::Error && !PassRepeat(line.text)) return;
  // A sink may add or remove sinks while it runs: walk a copy.
  auto sinks = Sinks();
  for (auto& entry : sinks) entry.sink(line);
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::ForgetRepeats() {
  Repeats().clear();
}

int Log::AddSink(Sink sink) {
  static int next = 1;
  Sinks().push_back({next, std::move(sink)});
  return next++;
}

void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

std::string FormatLogLine(const LogLine& line) {
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "[t=%.2f] ", line.gameTime);
  return prefix + line.text;
}

Log::Sink Log::StderrSink() {
  return [](const LogLine& line) {
    std::string out = FormatLogLine(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
  };
}

Log::Sink Log::FileSink(const std::string& path) {
  std::shared_ptr<LogFile> file = LogFile::Open(path);
  if (!file) return {};
  return [file](const LogLine& line) { file->Append(FormatLogLine(line)); };
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sink_);
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_) n += l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace engine
