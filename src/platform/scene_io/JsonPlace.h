#pragma once
// JsonPlace: the location of a settings or content file's reader, a file and a path of keys and
// indexes. Its faults read "<file>: <path>: <reason>" ("banner.revenue.valueMicros",
// "adapters[0].name"), or "<file>: <reason>" at the top of the file (no "<file>: " for text
// that has no file), thrown as SceneLoadError (a std::runtime_error). Keys in the path are cut like any quoted input
// (QuotedText).
#include <string>
#include <vector>

#include "platform/scene_io/JsonLocation.h"

namespace engine::scene_io {

class JsonPlace final : public JsonLocation {
 public:
  explicit JsonPlace(std::string file) : file_(std::move(file)) {}

  void Push(std::string_view key) override;
  void PushIndex(std::size_t index) override;
  void Pop() override { parts_.pop_back(); }
  std::string Describe(const std::string& reason) const override;

  const std::string& file() const { return file_; }
  // The path so far, "" at the top.
  std::string Path() const;

 private:
  std::string file_;
  std::vector<std::string> parts_;  // "key" or "[3]"
};

}  // namespace engine::scene_io
