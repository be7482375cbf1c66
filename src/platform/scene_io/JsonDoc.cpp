/*
 * Parses text into a flat node list, trying the scanner first and falling back to nlohmann's SAX
 * parser, which also supplies the error message. JsonValue's member lookup and the shortened text
 * form of a value are here too.
 */
#include "platform/scene_io/JsonDoc.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFactory.h"
#include "platform/scene_io/JsonDocBuilder.h"
#include "platform/scene_io/JsonScanner.h"
#include "platform/scene_io/JsonValue.h"

namespace engine::scene_io {

JsonDoc JsonDoc::Parse(const std::string& text, const std::string& fileLabel) {
  JsonDoc doc;
  doc.nodes_.reserve(text.size() / 8);
  doc.chars_.reserve(text.size() / 4);
  if (JsonScanner::Scan(text, doc)) return doc;
  // The scanner may have stopped partway, and the builder appends, so leftovers would end up in
  // front of its nodes.
  doc.nodes_.clear();
  doc.chars_.clear();
  JsonDocBuilder builder(doc);
  if (!nlohmann::json::sax_parse(text, &builder)) {
    std::string place;
    if (builder.errorOffset() != std::string::npos) {
      const std::size_t at = std::min(builder.errorOffset(), text.size());
      const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
      const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
      const std::size_t column = lineStart == std::string::npos ? at : at - lineStart - 1;
      place = "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
              ": ";
    }
    throw SceneLoadError((fileLabel.empty() ? "" : fileLabel + ": ") + place + builder.error());
  }
  return doc;
}

// Scans members in order: the first match wins, and a non-object or missing key gives a default
// JsonValue.
JsonValue JsonValue::Find(std::string_view k) const {
  if (!is_object()) return {};
  for (JsonValue member : *this)
    if (member.key() == k) return member;
  return {};
}

std::string JsonValue::Dump(std::size_t maxLength) const {
  std::string out;
  DumpInto(out, maxLength);
  // With maxLength 10, a longer text keeps 7 characters plus the dots; maxLength must be at least
  // 3.
  if (out.size() > maxLength) out = out.substr(0, maxLength - 3) + "...";
  return out;
}

void JsonValue::DumpInto(std::string& out, std::size_t maxLength) const {
  // Adds no further values once the limit is passed, so a long container isn't walked to its end;
  // the excess tells Dump to cut.
  if (out.size() > maxLength) return;
  switch (kind()) {
    case Kind::Null:
      out += "null";
      break;
    case Kind::Bool:
      out += boolean() ? "true" : "false";
      break;
    case Kind::Integer:
      out += std::to_string(integer());
      break;
    case Kind::Unsigned:
      out += std::to_string(unsignedInteger());
      break;
    case Kind::Float:
      // std::to_string could write only six decimals, showing 1e-9 as 0.000000.
      out += nlohmann::json(number()).dump();
      break;
    case Kind::String:
      out += nlohmann::json(std::string(str())).dump();
      break;
    case Kind::Array:
    case Kind::Object: {
      out += is_array() ? "[" : "{";
      bool first = true;
      for (JsonValue v : *this) {
        if (!first) out += ",";
        first = false;
        if (is_object()) out.append(nlohmann::json(std::string(v.key())).dump()).append(":");
        v.DumpInto(out, maxLength);
        if (out.size() > maxLength) return;
      }
      out += is_array() ? "]" : "}";
      break;
    }
  }
}

}  // namespace engine::scene_io
