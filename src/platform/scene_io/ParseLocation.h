#pragma once
// Where the scene parser is reading: the file, the object, the component and the field path.
// A load error is one message built from it:
//   content/scenes/Bus_GameScene.json: object /Canvas/PausePanel, component Button,
//   field onClick[0].op: unknown operation "Pause2" on GameManagr_ForBus
// Field path parts are views of text that outlives the parse (document keys, registry names,
// literals), so tracking the position costs nothing until a message is built.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_io/JsonLocation.h"
#include "platform/scene_io/ParsedSceneFile.h"

namespace engine::scene_io {

struct PathPart {
  std::string_view name;  // empty for an index
  long index = -1;
  bool quoted = false;  // an override key: rendered as ["key"]
};

// A position kept for later (references are checked after every object exists); its field
// path is a range of the location's part pool.
struct SavedLocation {
  const std::string* file;
  const std::string* scene;
  std::int32_t node;
  const std::string* component;
  std::uint32_t partsBegin;
  std::uint32_t partsEnd;
};

class ParseLocation final : public JsonLocation {
 public:
  explicit ParseLocation(const std::deque<NodeDesc>& nodes) : nodes_(nodes) {}

  const std::string* file = nullptr;   // the file whose text is being read
  const std::string* scene = nullptr;  // the scene file; named as well while reading a prefab
  std::int32_t node = -1;              // the object being read; -1 before the first
  const std::string* component = nullptr;
  std::vector<PathPart> parts;  // field path, from partsBase on
  std::size_t partsBase = 0;

  // Names pushed must outlive the parse (document keys, registry names, literals).
  void Push(std::string_view name) override { parts.push_back({name}); }
  void PushIndex(std::size_t index) override { parts.push_back({{}, static_cast<long>(index)}); }
  void PushKey(std::string_view key) { parts.push_back({key, -1, true}); }
  void Pop() override { parts.pop_back(); }

  std::string Describe(const std::string& reason) const override;
  // Copies the current field path into the pool and returns a handle to this position.
  SavedLocation Save();
  [[noreturn]] void FailAt(const SavedLocation& at, const std::string& reason) const;

  std::string ObjectPath(std::int32_t node) const;

 private:
  std::string Message(const std::string* file, const std::string* scene, std::int32_t node,
                      const std::string* component, const PathPart* begin, const PathPart* end,
                      const std::string& reason) const;

  const std::deque<NodeDesc>& nodes_;
  std::vector<PathPart> pool_;
};

}  // namespace engine::scene_io
