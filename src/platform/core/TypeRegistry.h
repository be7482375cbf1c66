#pragma once
// The type registry: each component class registers its scene fields and bindable operations
// once, next to its definition. The scene loader sets fields only through this table; buttons
// and sliders call operations only through it.
//
//   void GameManagr_ForBus::Describe(TypeInfo<GameManagr_ForBus>& t) {
//     t.field("pausePanel", &GameManagr_ForBus::pausePanel);
//     t.op("Restart", &GameManagr_ForBus::Restart);
//   }
//   BUSGAME_REGISTER(GameManagr_ForBus)   // in the .cpp
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/DeclaringClass.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"

namespace engine {

class Object;
class BindingList;
struct TypeDesc;

// The argument of a bound operation: none, or one string, integer or float.
using OpArg = std::variant<std::monostate, std::string, int, float>;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vec2,
  Vec3,
  Vec4,  // also colours: [r, g, b, a] or "#rrggbb(aa)"
  ObjectRef,
  ComponentRef,
  Array,
  Bindings,
  Record,  // a plain struct of fields (a JSON object in scene files)
};

struct FieldType;

// One field of a record type.
struct RecordField {
  std::string name;
  const FieldType* type;
  std::function<void*(void* record)> address;
};

struct FieldType {
  FieldKind kind;
  // ComponentRef: does this component fit the field's type? Name of that type for messages.
  bool (*accepts)(const Component*) = nullptr;
  std::type_index refType = typeid(void);
  // Refs (and array elements that are refs): read and write the handle.
  Entity* (*getRef)(const void* field) = nullptr;
  void (*setRef)(void* field, Entity* target) = nullptr;
  // Arrays.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void* field) = nullptr;
  void (*resize)(void* field, std::size_t n) = nullptr;
  void* (*at)(void* field, std::size_t i) = nullptr;
  // Any field: copy the value (Instantiate).
  void (*copy)(void* dst, const void* src) = nullptr;
  // Refs and arrays: give the field its name for error messages.
  void (*setLabel)(void* field, const char* label) = nullptr;
  // ComponentRef: does a component of this registered type fit the field? Decided from the types
  // alone, without an instance, so the scene loader can check references off the main thread.
  bool (*acceptsType)(const TypeDesc& type) = nullptr;
  // Records: their fields.
  const std::vector<RecordField>* recordFields = nullptr;
};

struct FieldInfo {
  std::string name;
  const char* label;  // "Type.field" (interned): names the field in engine errors
  const FieldType* type;
  std::function<void*(Component&)> address;
  // A number (each element of a vector) that works only above 0, such as a mass or a size: the
  // scene loader rejects anything else.
  bool positive = false;

  FieldInfo& Positive() {
    positive = true;
    return *this;
  }
};

enum class ArgKind { None, String, Int, Float, Bool };

struct OpInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const OpArg&)> call;
};

// The per-frame callbacks of a behaviour class: the engine walks a behaviour only in the frame
// steps whose callback its class (or a base below Behaviour) declares; Behaviour's own are
// empty. A class the registry does not know is walked in every step.
enum CallbackBits : unsigned {
  kFixedUpdateBit = 1,
  kUpdateBit = 2,
  kLateUpdateBit = 4,
  kAllCallbacks = kFixedUpdateBit | kUpdateBit | kLateUpdateBit,
};

struct TypeDesc {
  std::string name;
  std::type_index type = typeid(void);
  unsigned callbacks = kAllCallbacks;  // CallbackBits
  std::function<std::unique_ptr<Component>()> create;
  // Throws a null pointer of the registered class: a catch clause for a base class pointer
  // matches it, which is how FieldType::acceptsType tests derivation from the types alone.
  void (*throwNull)() = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* FindField(const std::string& n) const;
  const OpInfo* FindOp(const std::string& n) const;
};

const char* InternLabel(const std::string& label);

class Behaviour;

namespace detail {

template <class T>
constexpr unsigned CallbacksOf() {
  if constexpr (!requires { &T::Update; }) {
    // Not a behaviour (never walked), or a class that hides its callbacks: walk it in every
    // step rather than risk skipping one.
    return kAllCallbacks;
  } else {
    unsigned bits = 0;
    if (!std::is_same_v<decltype(DeclaringClass(&T::FixedUpdate)), Behaviour>)
      bits |= kFixedUpdateBit;
    if (!std::is_same_v<decltype(DeclaringClass(&T::Update)), Behaviour>) bits |= kUpdateBit;
    if (!std::is_same_v<decltype(DeclaringClass(&T::LateUpdate)), Behaviour>)
      bits |= kLateUpdateBit;
    return bits;
  }
}

template <class T>
bool RefAcceptsType(const TypeDesc& d) {
  if constexpr (std::is_same_v<T, Object>) {
    return false;
  } else {
    if (d.type == typeid(T)) return true;
    if (!d.throwNull) return false;
    try {
      d.throwNull();
    } catch (const T*) {
      return true;
    } catch (...) {
    }
    return false;
  }
}

template <class M>
struct FieldTraits;

template <class M>
void CopyValue(void* dst, const void* src) {
  *static_cast<M*>(dst) = *static_cast<const M*>(src);
}

template <class M>
void SetLabelOf(void* field, const char* label) {
  static_cast<M*>(field)->SetLabel(label);
}

#define BUSGAME_SIMPLE_FIELD(Type, Kind)                                                           \
  template <>                                                                                      \
  struct FieldTraits<Type> {                                                                       \
    static const FieldType* Get() {                                                                \
      static const FieldType t{FieldKind::Kind, nullptr, typeid(void), nullptr, nullptr,           \
                               nullptr,         nullptr, nullptr,      nullptr, &CopyValue<Type>}; \
      return &t;                                                                                   \
    }                                                                                              \
  };
BUSGAME_SIMPLE_FIELD(bool, Bool)
BUSGAME_SIMPLE_FIELD(int, Int)
BUSGAME_SIMPLE_FIELD(float, Float)
BUSGAME_SIMPLE_FIELD(double, Double)
BUSGAME_SIMPLE_FIELD(std::string, String)
BUSGAME_SIMPLE_FIELD(glm::vec2, Vec2)
BUSGAME_SIMPLE_FIELD(glm::vec3, Vec3)
BUSGAME_SIMPLE_FIELD(glm::vec4, Vec4)
#undef BUSGAME_SIMPLE_FIELD

// Enumerations are set as their integer values.
template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  static_assert(sizeof(E) == sizeof(int), "enum fields are stored as int");
  static const FieldType* Get() {
    static const FieldType t{FieldKind::Int, nullptr, typeid(void), nullptr, nullptr,
                             nullptr,        nullptr, nullptr,      nullptr, &CopyValue<E>};
    return &t;
  }
};

// Records: a struct R with `static void DescribeRecord(RecordInfo<R>&)`.
template <class R>
requires requires {
  &R::DescribeRecord;
}
struct FieldTraits<R>;

template <class T>
struct FieldTraits<Ref<T>> {
  static Entity* GetRef(const void* f) {
    return Entity::Resolve(static_cast<const Ref<T>*>(f)->handle());
  }
  static void SetRef(void* f, Entity* e) {
    *static_cast<Ref<T>*>(f) = e ? Ref<T>(static_cast<T*>(e)) : Ref<T>();
  }
  static bool Accepts(const Component* c) {
    if constexpr (std::is_same_v<T, Object>) {
      return false;
    } else {
      return dynamic_cast<const T*>(c) != nullptr;
    }
  }
  static const FieldType* Get() {
    static const FieldType t{
        std::is_same_v<T, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
        &Accepts,
        typeid(T),
        &GetRef,
        &SetRef,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        &CopyValue<Ref<T>>,
        &SetLabelOf<Ref<T>>,
        &RefAcceptsType<T>};
    return &t;
  }
};

template <class E>
struct FieldTraits<SceneArray<E>> {
  using A = SceneArray<E>;
  static std::size_t Size(const void* f) {
    return static_cast<std::size_t>(static_cast<const A*>(f)->size());
  }
  static void Resize(void* f, std::size_t n) { static_cast<A*>(f)->resize(n); }
  static void* At(void* f, std::size_t i) { return &static_cast<A*>(f)->items()[i]; }
  static const FieldType* Get() {
    static const FieldType t{FieldKind::Array,      nullptr, typeid(void), nullptr, nullptr,
                             FieldTraits<E>::Get(), &Size,   &Resize,      &At,     &CopyValue<A>,
                             &SetLabelOf<A>};
    return &t;
  }
};

template <>
struct FieldTraits<BindingList> {
  static const FieldType* Get();
};

}  // namespace detail

// The describing side of a record type (a struct held by value in a component or an array):
//   struct Unit { std::string id; int size = 0;
//     static void DescribeRecord(RecordInfo<Unit>& r) { r.field("id", &Unit::id); ... } };
template <class R>
class RecordInfo {
 public:
  explicit RecordInfo(std::vector<RecordField>& fields) : fields_(fields) {}
  template <class M>
  void field(const std::string& name, M R::*member) {
    fields_.push_back({name, detail::FieldTraits<M>::Get(), [member](void* record) -> void* {
                         return &(static_cast<R*>(record)->*member);
                       }});
  }

 private:
  std::vector<RecordField>& fields_;
};

namespace detail {

template <class R>
requires requires {
  &R::DescribeRecord;
}
struct FieldTraits<R> {
  static const FieldType* Get() {
    static const std::vector<RecordField> fields = [] {
      std::vector<RecordField> f;
      RecordInfo<R> info(f);
      R::DescribeRecord(info);
      return f;
    }();
    static const FieldType t{FieldKind::Record, nullptr, typeid(void), nullptr, nullptr,
                             nullptr,           nullptr, nullptr,      nullptr, &CopyValue<R>,
                             nullptr,           nullptr, &fields};
    return &t;
  }
};

}  // namespace detail

// The describing side of one registered type.
template <class T>
class TypeInfo {
 public:
  explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

  // A scene field. Its default is the member's initial value.
  template <class C, class M>
  FieldInfo& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    return desc_.fields.emplace_back(
        FieldInfo{name, InternLabel(desc_.name + "." + name), detail::FieldTraits<M>::Get(),
                  [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
  }

  // A field of a plain record that the component holds, named "record.field" in scene files.
  template <class C, class R, class M>
  void field(const std::string& name, R C::*record, M R::*member) {
    static_assert(std::is_base_of_v<C, T>);
    desc_.fields.push_back({name, InternLabel(desc_.name + "." + name),
                            detail::FieldTraits<M>::Get(), [record, member](Component& c) -> void* {
                              return &((static_cast<T&>(c).*record).*member);
                            }});
  }

  // A bindable operation: () or (string | int | float | bool).
  template <class C>
  void op(const std::string& name, void (C::*fn)()) {
    desc_.ops.push_back(
        {name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
  }
  template <class C>
  void op(const std::string& name, void (C::*fn)(int)) {
    desc_.ops.push_back({name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
                           (static_cast<T&>(c).*fn)(AsInt(a));
                         }});
  }
  template <class C>
  void op(const std::string& name, void (C::*fn)(float)) {
    desc_.ops.push_back({name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
                           (static_cast<T&>(c).*fn)(AsFloat(a));
                         }});
  }
  template <class C>
  void op(const std::string& name, void (C::*fn)(bool)) {
    desc_.ops.push_back({name, ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                           (static_cast<T&>(c).*fn)(AsInt(a) != 0);
                         }});
  }
  template <class C>
  void op(const std::string& name, void (C::*fn)(std::string)) {
    desc_.ops.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) {
                           (static_cast<T&>(c).*fn)(AsString(a));
                         }});
  }
  template <class C>
  void op(const std::string& name, void (C::*fn)(const std::string&)) {
    desc_.ops.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) {
                           (static_cast<T&>(c).*fn)(AsString(a));
                         }});
  }

  static int AsInt(const OpArg& a);
  static float AsFloat(const OpArg& a);
  static std::string AsString(const OpArg& a);

 private:
  TypeDesc& desc_;
};

int OpArgAsInt(const OpArg& a);
float OpArgAsFloat(const OpArg& a);
std::string OpArgAsString(const OpArg& a);
template <class T>
int TypeInfo<T>::AsInt(const OpArg& a) {
  return OpArgAsInt(a);
}
template <class T>
float TypeInfo<T>::AsFloat(const OpArg& a) {
  return OpArgAsFloat(a);
}
template <class T>
std::string TypeInfo<T>::AsString(const OpArg& a) {
  return OpArgAsString(a);
}

class TypeRegistry {
 public:
  static const TypeDesc* Find(const std::string& name);
  static const TypeDesc* Find(std::type_index type);
  // The registered name of a component's dynamic type, or its C++ name.
  static std::string NameOf(const Component& c);
  static std::vector<const TypeDesc*> All();

  // Creates a registered component with its Ref fields labelled for error messages.
  static std::unique_ptr<Component> Create(const TypeDesc& desc);
  // Labels the Ref and array fields of a component made in code (AddComponent).
  static void LabelFields(Component& c);

  template <class T>
  static bool Register(const char* name) {
    TypeDesc& d = Add(name, typeid(T));
    d.callbacks = detail::CallbacksOf<T>();
    d.create = [] { return std::unique_ptr<Component>(new T()); };
    d.throwNull = [] { throw static_cast<T*>(nullptr); };
    TypeInfo<T> info(d);
    T::Describe(info);
    return true;
  }
  // Adds fields and operations to a type from a second implementation file of the same class
  // (a large behaviour split by concern). Works in either static-initialisation order.
  template <class T>
  static bool Extend(const char* name, void (*describe)(TypeInfo<T>&)) {
    TypeDesc& d = Add(name, typeid(T));
    TypeInfo<T> info(d);
    describe(info);
    return true;
  }

 private:
  static TypeDesc& Add(const std::string& name, std::type_index type);
};

}  // namespace engine

// Registers a component class with the registry at program start. Use once, in the class's .cpp.
#define BUSGAME_REGISTER(T) \
  static const bool busgame_registered_##T = ::engine::TypeRegistry::Register<T>(#T);
// In a further .cpp of the same class: registers what `fn(TypeInfo<T>&)` describes.
#define BUSGAME_REGISTER_MORE(T, fn) \
  static const bool busgame_registered_more_##fn = ::engine::TypeRegistry::Extend<T>(#T, &fn);
