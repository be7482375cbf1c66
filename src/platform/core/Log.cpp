#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <utility>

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

void Write(LogLevel level, std::string_view text) {
  LogLine line{level, Time::time, std::string(text)};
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
  auto file = std::make_shared<std::ofstream>(path, std::ios::app);
  if (!*file) return {};
  return [file](const LogLine& line) { *file << FormatLogLine(line) << '\n' << std::flush; };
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
