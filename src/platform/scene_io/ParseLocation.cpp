/*
 * Builds the text of load errors, for the current position through Describe or for one kept by
 * Save through FailAt. Both use Message, which takes the field path as a pointer range and so
 * renders live and pooled parts alike.
 */
#include "platform/scene_io/ParseLocation.h"

#include "platform/core/SceneFactory.h"

namespace engine::scene_io {

std::string ParseLocation::ObjectPath(std::int32_t n) const {
  std::vector<const std::string*> names;
  // Climbs the parent links until a negative index, collecting names innermost first, hence the
  // reversed join below. A negative n gives an empty path.
  for (; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent)
    names.push_back(&nodes_[static_cast<std::size_t>(n)].name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
  return path;
}

std::string ParseLocation::Message(const std::string* inFile, const std::string* inScene,
                                   std::int32_t inNode, const std::string* inComponent,
                                   const PathPart* begin, const PathPart* end,
                                   const std::string& reason) const {
  std::string m = inFile ? *inFile : std::string("scene");
  // Compares pointers, not text: the scene name is left out only when both point to the same
  // string object.
  if (inScene && inScene != inFile) m += " (in " + *inScene + ")";
  m += ": ";
  std::string where;
  if (inNode >= 0) where = "object " + ObjectPath(inNode);
  if (inComponent) where += (where.empty() ? "" : ", ") + ("component " + *inComponent);
  if (begin != end) {
    std::string field;
    for (const PathPart* p = begin; p != end; ++p) {
      if (p->quoted) {
        field.append("[\"").append(p->name).append("\"]");
      } else if (p->name.empty()) {
        field.append("[").append(std::to_string(p->index)).append("]");
      } else {
        if (!field.empty()) field += ".";
        field += p->name;
      }
    }
    where += (where.empty() ? "" : ", ") + ("field " + field);
  }
  if (!where.empty()) m += where + ": ";
  return m + reason;
}

std::string ParseLocation::Describe(const std::string& reason) const {
  // Parts before partsBase stay out of the message.
  return Message(file, scene, node, component, parts.data() + partsBase,
                 parts.data() + parts.size(), reason);
}

SavedLocation ParseLocation::Save() {
  const auto begin = static_cast<std::uint32_t>(pool_.size());
  // The handle stores offsets, since a later Save may reallocate the pool; entries are only
  // appended, so earlier handles keep their ranges.
  pool_.insert(pool_.end(), parts.begin() + static_cast<long>(partsBase), parts.end());
  return {file, scene, node, component, begin, static_cast<std::uint32_t>(pool_.size())};
}

void ParseLocation::FailAt(const SavedLocation& at, const std::string& reason) const {
  throw SceneLoadError(Message(at.file, at.scene, at.node, at.component,
                               pool_.data() + at.partsBegin, pool_.data() + at.partsEnd, reason));
}

}  // namespace engine::scene_io
