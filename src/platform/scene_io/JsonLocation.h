#pragma once
// Where a JSON reader is, for its messages: the file and the path to the value being read.
// JsonReader reports every fault through one of these: ParseLocation for scene files (object,
// component and field) and JsonPlace for the settings and content files (a path of keys).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::scene_io {

class JsonLocation {
 public:
  // The path goes one member (a key) or element (an index) deeper; Pop comes back up.
  virtual void Push(std::string_view key) = 0;
  virtual void PushIndex(std::size_t index) = 0;
  virtual void Pop() = 0;
  // The message for a fault here: the file, the place and the reason.
  virtual std::string Describe(const std::string& reason) const = 0;
  // Throws SceneLoadError with Describe(reason).
  [[noreturn]] void Fail(const std::string& reason) const;

 protected:
  ~JsonLocation() = default;
};

}  // namespace engine::scene_io
