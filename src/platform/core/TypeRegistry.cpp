/*
 * Keeps one process-wide table of component types, looked up by registered name or by C++ type.
 * Register and Extend both go through Add, so the fields and operations that several .cpp files
 * describe for one name gather in a single TypeDesc. The OpArg helpers convert a bound argument to
 * the parameter type of the operation called.
 */
#include "platform/core/TypeRegistry.h"

#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/BindingList.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct Registry {
  std::deque<TypeDesc> types;  // stable addresses
  std::map<std::string, TypeDesc*> byName;
  std::unordered_map<std::type_index, TypeDesc*> byType;
};

// Built on first call, because registrations run during static initialisation, whose order across
// .cpp files is not fixed.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// Equal labels share one pointer. Set nodes stay put on a rehash and none is erased, so the
// pointer outlives the caller's string.
const char* InternLabel(const std::string& label) {
  static std::unordered_set<std::string> labels;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  return labels.insert(label).first->c_str();
}

const FieldInfo* TypeDesc::FindField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeDesc::FindOp(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// A known name returns its existing entry, and `type` is then ignored; this lets Extend run before
// Register.
TypeDesc& TypeRegistry::Add(const std::string& name, std::type_index type) {
  Registry& r = registry();
  if (auto it = r.byName.find(name); it != r.byName.end()) return *it->second;
  TypeDesc& d = r.types.emplace_back();
  d.name = name;
  d.type = type;
  r.byName[name] = &d;
  r.byType[type] = &d;
  return d;
}

const TypeDesc* TypeRegistry::Find(const std::string& name) {
  auto& m = registry().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) {
  auto& m = registry().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(const Component& c) {
  if (const TypeDesc* d = ComponentClass::Desc(c)) return d->name;
  return typeid(c).name();
}

std::vector<const TypeDesc*> TypeRegistry::All() {
  std::vector<const TypeDesc*> out;
  for (auto& d : registry().types) out.push_back(&d);
  return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeDesc& desc) {
  return desc.create();
}

void TypeRegistry::LabelFields(Component& c) {
  const TypeDesc* d = ComponentClass::Desc(c);
  if (!d) return;
  // Plain value fields have a null setLabel and are skipped.
  for (auto& f : d->fields)
    if (f.type->setLabel) f.type->setLabel(f.address(c), f.label);
}

// Truncates toward zero, so a bool operation given 0.5 receives false; text or no argument gives
// 0.
int OpArgAsInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  return 0;
}

float OpArgAsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0;
}

// Numbers are not formatted: an int 5 gives an empty string.
std::string OpArgAsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

namespace detail {

// Defined here because CopyValue needs the complete BindingList, which the header only declares.
// The initialisers follow FieldType's member order.
const FieldType* FieldTraits<BindingList>::Get() {
  static const FieldType t{FieldKind::Bindings,
                           nullptr,
                           typeid(void),
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr,
                           &CopyValue<BindingList>};
  return &t;
}

}  // namespace detail
}  // namespace engine
