#include "platform/core/ComponentClass.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {

struct Classes {
  std::unordered_map<const std::type_info*, std::uint32_t> numbers;
  std::vector<const TypeDesc*> descs{nullptr};  // by number; null until found registered
};

Classes& classes() {
  static Classes c;
  return c;
}

}  // namespace

std::uint32_t ComponentClass::Of(const std::type_info& type) {
  Classes& c = classes();
  auto [it, added] = c.numbers.try_emplace(&type, static_cast<std::uint32_t>(c.descs.size()));
  if (added) c.descs.push_back(nullptr);
  return it->second;
}

// A class registered after its number was handed out is found at the next question.
const TypeDesc* ComponentClass::Desc(const Component& component) {
  Classes& c = classes();
  const std::uint32_t id = component.classId();
  if (id != 0 && c.descs[id]) return c.descs[id];
  const TypeDesc* desc = TypeRegistry::Find(std::type_index(typeid(component)));
  if (id != 0) c.descs[id] = desc;
  return desc;
}

}  // namespace engine
