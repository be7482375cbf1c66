#pragma once
// JsonScanner: reads JSON text straight into a JsonDoc, a few times faster than nlohmann's
// parser and SAX events (the gameplay scene is over a megabyte). It fills the document node for
// node and character for character as JsonDocBuilder does from nlohmann's events: the same
// kinds (a whole number without a sign is Unsigned, with one Integer), the same values (numbers
// with a fraction or an exponent converted correctly rounded, as strtod does) and the same
// string buffer. It gives up, leaving the document to be thrown away, at anything it does not
// read exactly as nlohmann does: a syntax error (whose message comes from nlohmann), a byte
// order mark, a whole number out of range for 64 bits, a number out of range for a double, a
// malformed UTF-8 sequence or escape. JsonDoc::Parse then parses the text with nlohmann.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene_io/JsonDoc.h"

namespace engine::scene_io {

class JsonScanner {
 public:
  // True when doc holds the text's value; false when the text is left to nlohmann.
  static bool Scan(std::string_view text, JsonDoc& doc);

 private:
  JsonScanner(std::string_view text, JsonDoc& doc) : text_(text), doc_(doc) {}

  bool Run();
  void SkipSpace();
  bool Value();  // a value starts at pos_; containers are opened, leaves read whole
  bool Key();    // "name" : of an object member
  bool String(std::uint32_t& at, std::uint32_t& length);
  bool Escape();
  bool Utf8();
  bool Number();
  bool Literal(std::string_view word);
  JsonDoc::Node& Leaf(JsonDoc::Kind kind);

  std::string_view text_;
  std::size_t pos_ = 0;
  JsonDoc& doc_;
  std::vector<std::uint32_t> open_;  // containers not yet closed, innermost last
  std::uint32_t key_ = 0, keyLength_ = 0;
};

}  // namespace engine::scene_io
