#pragma once
// One value of a JsonDoc: a cheap handle (document and node index). Members and elements are
// walked with begin()/end(); an object member also knows its key.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/scene_io/JsonDoc.h"

namespace engine::scene_io {

class JsonValue {
 public:
  using Kind = JsonDoc::Kind;

  JsonValue() = default;
  JsonValue(const JsonDoc* doc, std::uint32_t index) : doc_(doc), index_(index) {}

  // False for the "no such member" value that Find returns.
  bool valid() const { return doc_ != nullptr; }
  Kind kind() const { return n().kind; }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_boolean() const { return kind() == Kind::Bool; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }
  bool is_number() const {
    return kind() == Kind::Integer || kind() == Kind::Unsigned || kind() == Kind::Float;
  }

  bool boolean() const { return n().boolean; }
  std::int64_t integer() const { return n().integer; }
  std::uint64_t unsignedInteger() const { return n().unsignedInteger; }
  // Any number as a double.
  double number() const {
    return kind() == Kind::Float      ? n().number
           : kind() == Kind::Unsigned ? static_cast<double>(n().unsignedInteger)
                                      : static_cast<double>(n().integer);
  }
  std::string_view str() const { return doc_->chars(n().text, n().textLength); }
  // The member name, when this value sits in an object.
  std::string_view key() const { return doc_->chars(n().key, n().keyLength); }
  std::size_t size() const { return n().size; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonValue*;
    using reference = JsonValue;
    Iterator(const JsonDoc* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    JsonValue operator*() const { return {doc_, index_}; }
    Iterator& operator++() {
      index_ = doc_->node(index_).end;
      return *this;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    const JsonDoc* doc_;
    std::uint32_t index_;
  };
  // Members of an object, elements of an array; empty for anything else.
  Iterator begin() const { return {doc_, is_array() || is_object() ? index_ + 1 : n().end}; }
  Iterator end() const { return {doc_, n().end}; }

  // The member of an object with this key; an invalid value when there is none.
  JsonValue Find(std::string_view key) const;
  // Compact JSON text for messages, cut to about maxLength characters.
  std::string Dump(std::size_t maxLength = 40) const;

 private:
  const JsonDoc::Node& n() const { return doc_->node(index_); }
  void DumpInto(std::string& out, std::size_t maxLength) const;

  const JsonDoc* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

inline JsonValue JsonDoc::root() const {
  return {this, 0};
}

}  // namespace engine::scene_io
