#pragma once
// JsonReader: strict reads of a JsonDoc's values, shared by every reader of the game's JSON files
// (scenes and prefabs, materials, key bindings, the ad sandbox settings, animation states).
// Objects take only the keys their reader knows (a typo is a fault, not a silent default);
// values have a type and, where it matters, a range; a fault is one message that says where
// (through the reader's JsonLocation: the file and the object, field or key path) and what, with
// the value found cut to a readable length. Nothing converts silently: 1.5 is no whole number,
// 1e300 no float, NaN and infinities are never read.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "platform/scene_io/JsonLocation.h"
#include "platform/scene_io/JsonValue.h"

namespace engine::scene_io {

class JsonReader {
 public:
  explicit JsonReader(JsonLocation& at) : at_(at) {}

  using Slots = std::initializer_list<std::pair<std::string_view, JsonValue*>>;
  // Sorts an object's members into the slots named by their keys (the first of a repeated key
  // wins; a slot stays invalid when its key is absent). Returns why the first member that does
  // not fit fails (a key unknown or given twice), or "" when all do. Every known key is sorted
  // either way, so a caller can still read the object it is about to report on.
  static std::string SortMembers(JsonValue j, Slots slots, const char* what);
  // An object whose members all fit the slots; anything else is a fault. `what` names the
  // object in the message: unknown key "x" (a banner has fillRate, latency, ...).
  void Members(JsonValue j, Slots slots, const char* what);
  // An object whose keys are all among `keys`, none given twice (for readers that look members
  // up by key as they go).
  void AllowKeys(JsonValue j, std::initializer_list<std::string_view> keys, const char* what);
  // Fails with "expected <shape>, got ..." unless j is an object.
  void Object(JsonValue j, const char* shape);
  // Fails with "expected <shape>, got ..." unless j is an array.
  void Array(JsonValue j, const char* shape);

  // An integer, or a float with no fraction (3.0 as some tools write it).
  static bool IsWhole(JsonValue j);

  bool Bool(JsonValue j);
  std::string_view String(JsonValue j);
  // A whole number (3.0 counts) that fits an int.
  int Int(JsonValue j);
  // A whole number from lo up.
  std::int64_t Int64(JsonValue j, std::int64_t lo);
  // Any number a float holds.
  float Float(JsonValue j);
  // A number within [lo, hi].
  double Number(JsonValue j, double lo, double hi);
  // A finite number.
  double Finite(JsonValue j);
  // [x, y], [x, y, z] or [x, y, z, w] of floats; `orColour` adds the colour text to the shape
  // a fault names.
  template <int N>
  glm::vec<N, float> Vec(JsonValue j, bool orColour = false);
  // "#rrggbb" or "#rrggbbaa".
  glm::vec4 Colour(std::string_view text);
  // One of the names given, read as its value.
  template <class E>
  E Choice(JsonValue j, std::initializer_list<std::pair<const char*, E>> names);

  // A read of the member at `key`: the location names the key while `read` runs.
  template <class Read>
  auto At(std::string_view key, Read read) {
    Scoped s(at_, key);
    return read();
  }
  template <class Read>
  auto AtIndex(std::size_t index, Read read) {
    Scoped s(at_, index);
    return read();
  }

  [[noreturn]] void Fail(const std::string& reason) const { at_.Fail(reason); }
  JsonLocation& location() const { return at_; }

 private:
  class Scoped {
   public:
    Scoped(JsonLocation& at, std::string_view key) : at_(at) { at_.Push(key); }
    Scoped(JsonLocation& at, std::size_t index) : at_(at) { at_.PushIndex(index); }
    ~Scoped() { at_.Pop(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    JsonLocation& at_;
  };

  // unknown key "x" (<what> has <known>)
  static std::string UnknownKey(std::string_view key, std::string_view known, const char* what);

  JsonLocation& at_;
};

template <int N>
glm::vec<N, float> JsonReader::Vec(JsonValue j, bool orColour) {
  static constexpr const char* kShapes[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
  if (!j.is_array() || j.size() != N)
    Fail(std::string("expected ") + kShapes[N] +
         (orColour ? " or a colour \"#rrggbb\" / \"#rrggbbaa\"" : "") + ", got " + j.Dump());
  glm::vec<N, float> v;
  int i = 0;
  for (JsonValue e : j) {
    v[i] = AtIndex(static_cast<std::size_t>(i), [&] { return Float(e); });
    ++i;
  }
  return v;
}

template <class E>
E JsonReader::Choice(JsonValue j, std::initializer_list<std::pair<const char*, E>> names) {
  if (j.is_string())
    for (const auto& [name, value] : names)
      if (j.str() == name) return value;
  std::string allowed;
  for (const auto& [name, value] : names)
    allowed += (allowed.empty() ? "" : ", ") + std::string(name);
  Fail("expected one of " + allowed + ", got " + j.Dump());
}

}  // namespace engine::scene_io
