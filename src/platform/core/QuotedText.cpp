/*
 * Builds the line in a single pass over at most maxLength input bytes; the two public functions
 * differ only in a flag that adds the quotes and the escapes those quotes need.
 */
#include "platform/core/QuotedText.h"

#include <cstdio>

namespace engine {
namespace {

std::string Escaped(std::string_view text, std::size_t maxLength, bool quoted) {
  const bool cut = text.size() > maxLength;
  const std::string_view shown = cut ? text.substr(0, maxLength) : text;
  std::string out = quoted ? "\"" : "";
  out.reserve(shown.size() + 32);
  for (const char c : shown) {
    // Where char is signed, a UTF-8 byte such as 0xc3 is negative and would pass for a control
    // character; as unsigned it goes through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  if (cut) out += "...";
  if (quoted) out += "\"";
  // With maxLength 4, abcdef ends as abcd... (6 characters).
  if (cut) out += " (" + std::to_string(text.size()) + " characters)";
  return out;
}

}  // namespace

std::string QuotedText(std::string_view text, std::size_t maxLength) {
  return Escaped(text, maxLength, true);
}

std::string MessageText(std::string_view text, std::size_t maxLength) {
  return Escaped(text, maxLength, false);
}

}  // namespace engine
