#pragma once
// A parsed JSON file kept flat: every value is one node in document order (a container's
// members follow it, and each node knows where its subtree ends), strings live in one buffer.
// Reading a 5,000-object scene this way costs a fraction of a tree of maps and frees in two
// deallocations. JsonScanner reads the text; whatever it leaves (a syntax error, a rare
// number) nlohmann-json parses again through its SAX interface, so errors keep its messages,
// lines and columns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene_io {

class JsonValue;

class JsonDoc {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint32_t key = 0, keyLength = 0;    // the member name, in an object
    std::uint32_t text = 0, textLength = 0;  // a string's characters
    std::uint32_t end = 0;                   // index just past this value's subtree
    std::uint32_t size = 0;                  // members or elements
    union {
      std::int64_t integer = 0;
      std::uint64_t unsignedInteger;
      double number;
    };
  };

  // Throws SceneLoadError "<fileLabel>: parse error at line L, column C: ..." on bad syntax
  // (without "<fileLabel>: " when the label is empty).
  static JsonDoc Parse(const std::string& text, const std::string& fileLabel);

  JsonValue root() const;
  const Node& node(std::uint32_t i) const { return nodes_[i]; }
  std::string_view chars(std::uint32_t offset, std::uint32_t length) const {
    return std::string_view(chars_).substr(offset, length);
  }

 private:
  friend class JsonDocBuilder;
  friend class JsonScanner;
  std::vector<Node> nodes_;
  std::string chars_;
};

}  // namespace engine::scene_io
