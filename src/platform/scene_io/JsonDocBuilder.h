#pragma once
// Builds a JsonDoc from nlohmann's parse events (its SAX interface).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/QuotedText.h"
#include "platform/scene_io/JsonDoc.h"

namespace engine::scene_io {

// Receives nlohmann's parse events and appends nodes in document order.
class JsonDocBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit JsonDocBuilder(JsonDoc& doc) : doc_(doc) {}

  bool null() override {
    Leaf(JsonDoc::Kind::Null);
    return true;
  }
  bool boolean(bool v) override {
    Leaf(JsonDoc::Kind::Bool).boolean = v;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    Leaf(JsonDoc::Kind::Integer).integer = v;
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    Leaf(JsonDoc::Kind::Unsigned).unsignedInteger = v;
    return true;
  }
  bool number_float(number_float_t v, const string_t&) override {
    Leaf(JsonDoc::Kind::Float).number = v;
    return true;
  }
  bool string(string_t& v) override {
    JsonDoc::Node& n = Leaf(JsonDoc::Kind::String);
    n.text = Store(v);
    n.textLength = static_cast<std::uint32_t>(v.size());
    return true;
  }
  bool binary(binary_t&) override { return false; }  // JSON text has none
  bool start_object(std::size_t) override { return Open(JsonDoc::Kind::Object); }
  bool key(string_t& k) override {
    key_ = Store(k);
    keyLength_ = static_cast<std::uint32_t>(k.size());
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonDoc::Kind::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, column 7:
    // ..."; the bracketed id means nothing to whoever edits the file.
    error_ = e.what();
    if (const auto close = error_.find("] "); error_.starts_with("[") && close != std::string::npos)
      error_ = error_.substr(close + 2);
    error_ = MessageText(error_);  // it repeats the token it stopped at, which may be huge
    // A number too large for a double ("number overflow parsing '1e400'") comes without a place.
    if (!dynamic_cast<const nlohmann::detail::parse_error*>(&e)) errorOffset_ = position;
    return false;
  }

  const std::string& error() const { return error_; }
  // Where an error that does not say its line happened (bytes read); npos for the others.
  std::size_t errorOffset() const { return errorOffset_; }

 private:
  std::uint32_t Store(const std::string& s) {
    const auto at = static_cast<std::uint32_t>(doc_.chars_.size());
    doc_.chars_ += s;
    return at;
  }
  JsonDoc::Node& Leaf(JsonDoc::Kind kind) {
    if (!open_.empty()) ++doc_.nodes_[open_.back()].size;
    JsonDoc::Node& n = doc_.nodes_.emplace_back();
    n.kind = kind;
    if (!open_.empty() && doc_.nodes_[open_.back()].kind == JsonDoc::Kind::Object) {
      n.key = key_;
      n.keyLength = keyLength_;
    }
    n.end = static_cast<std::uint32_t>(doc_.nodes_.size());
    return n;
  }
  bool Open(JsonDoc::Kind kind) {
    Leaf(kind);
    open_.push_back(static_cast<std::uint32_t>(doc_.nodes_.size() - 1));
    return true;
  }
  bool Close() {
    doc_.nodes_[open_.back()].end = static_cast<std::uint32_t>(doc_.nodes_.size());
    open_.pop_back();
    return true;
  }

  JsonDoc& doc_;
  std::vector<std::uint32_t> open_;  // containers not yet closed, innermost last
  std::uint32_t key_ = 0, keyLength_ = 0;
  std::string error_;
  std::size_t errorOffset_ = std::string::npos;
};

}  // namespace engine::scene_io
