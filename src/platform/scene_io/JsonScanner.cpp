/*
 * Fills a JsonDoc's flat node list and character buffer in one forward pass. Run opens and closes
 * the containers and hands other values to Value, while Key keeps the latest member name in key_
 * and keyLength_ until Leaf copies it into the next node. All steps share the cursor pos_, and a
 * false from one of them ends the scan with the document partly filled. A container's node comes
 * before those of its contents, so its final end index is known only once its bracket closes.
 */
#include "platform/scene_io/JsonScanner.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::scene_io {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool JsonScanner::Scan(std::string_view text, JsonDoc& doc) {
  return JsonScanner(text, doc).Run();
}

// One pass over the text; containers are kept open on a stack (no recursion, so nesting depth
// costs no stack).
bool JsonScanner::Run() {
  if (!text_.empty() && static_cast<unsigned char>(text_[0]) == 0xEF) return false;  // a BOM
  const std::size_t size = text_.size();
  for (;;) {
    SkipSpace();
    if (pos_ >= size) return false;
    const char c = text_[pos_];
    if (c == '{' || c == '[') {
      Leaf(c == '{' ? JsonDoc::Kind::Object : JsonDoc::Kind::Array);
      // The stack holds indices, not pointers: nodes_ grows while the container is open, and
      // growth may move the nodes.
      open_.push_back(static_cast<std::uint32_t>(doc_.nodes_.size() - 1));
      ++pos_;
      SkipSpace();
      if (pos_ >= size) return false;
      // An empty container is closed here because the loop below accepts a closing bracket only
      // after a value. That keeps [1,] out: after the comma a value must follow, and the bracket
      // falls through to Number, which rejects it.
      if (text_[pos_] != (c == '{' ? '}' : ']')) {
        if (c == '{' && !Key()) return false;
        continue;  // its first value follows
      }
      ++pos_;
      doc_.nodes_[open_.back()].end = static_cast<std::uint32_t>(doc_.nodes_.size());
      open_.pop_back();
    } else if (!Value()) {
      return false;
    }
    // A value is complete: close the containers it completes, then go on to the next value.
    for (;;) {
      SkipSpace();
      // With nothing open the root value is complete and only space may follow it, so the text 1 2
      // fails here.
      if (open_.empty()) return pos_ == size;
      if (pos_ >= size) return false;
      const bool object = doc_.nodes_[open_.back()].kind == JsonDoc::Kind::Object;
      const char d = text_[pos_++];
      if (d == ',') {
        if (object && !Key()) return false;
        break;
      }
      if (d != (object ? '}' : ']')) return false;
      // The end index is one past the last node inside, which is where iteration goes to step over
      // the container. In [[1,2],3] the inner array is node 1 with elements 2 and 3; it gets end
      // 4, the node of the final 3.
      doc_.nodes_[open_.back()].end = static_cast<std::uint32_t>(doc_.nodes_.size());
      open_.pop_back();
    }
  }
}

void JsonScanner::SkipSpace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++pos_;
  }
}

bool JsonScanner::Value() {
  switch (text_[pos_]) {
    case '"': {
      // The reference survives the call because String appends to chars_ only; adding a node in
      // between could move the vector's storage and leave it dangling.
      JsonDoc::Node& n = Leaf(JsonDoc::Kind::String);
      return String(n.text, n.textLength);
    }
    case 't':
      if (!Literal("true")) return false;
      Leaf(JsonDoc::Kind::Bool).boolean = true;
      return true;
    case 'f':
      if (!Literal("false")) return false;
      Leaf(JsonDoc::Kind::Bool).boolean = false;
      return true;
    case 'n':
      if (!Literal("null")) return false;
      Leaf(JsonDoc::Kind::Null);
      return true;
    default:
      return Number();
  }
}

// The name waits here for the next Leaf call. Members of a nested object overwrite it without
// harm, since the nested object's own node has already taken its name.
bool JsonScanner::Key() {
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '"') return false;
  if (!String(key_, keyLength_)) return false;
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != ':') return false;
  ++pos_;
  return true;
}

bool JsonScanner::Literal(std::string_view word) {
  // Near the end of the text substr returns fewer characters, so a cut-off tru just compares
  // unequal. Letters after the word are caught by Run, which expects a comma, a closing bracket or
  // the end.
  if (text_.substr(pos_, word.size()) != word) return false;
  pos_ += word.size();
  return true;
}

// A string from its opening quote: its characters go to the document's buffer, runs of plain
// bytes at once.
bool JsonScanner::String(std::uint32_t& at, std::uint32_t& length) {
  std::string& chars = doc_.chars_;
  // Positions are kept as offsets because appending may reallocate the buffer.
  const std::size_t first = chars.size();
  const std::size_t size = text_.size();
  ++pos_;
  for (;;) {
    const std::size_t run = pos_;
    while (pos_ < size) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      // Stops at whatever cannot be copied blindly: the closing quote, an escape, a raw control
      // character (which JSON forbids in strings) or a byte of 0x80 and up, which Utf8 must check.
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++pos_;
    }
    chars.append(text_.data() + run, pos_ - run);
    if (pos_ >= size) return false;
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') break;
    if (c < 0x20) return false;
    if (!(c == '\\' ? Escape() : Utf8())) return false;
  }
  ++pos_;
  at = static_cast<std::uint32_t>(first);
  length = static_cast<std::uint32_t>(chars.size() - first);
  return true;
}

// An escape from its backslash; \u escapes (surrogate pairs too) become UTF-8.
bool JsonScanner::Escape() {
  std::string& chars = doc_.chars_;
  if (pos_ + 1 >= text_.size()) return false;
  const char e = text_[pos_ + 1];
  pos_ += 2;
  switch (e) {
    case '"':
    case '\\':
    case '/':
      chars += e;
      return true;
    case 'b':
      chars += '\b';
      return true;
    case 'f':
      chars += '\f';
      return true;
    case 'n':
      chars += '\n';
      return true;
    case 'r':
      chars += '\r';
      return true;
    case 't':
      chars += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  auto hex4 = [this](std::uint32_t& out) {
    if (pos_ + 4 > text_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = HexDigit(text_[pos_ + static_cast<std::size_t>(i)]);
      if (h < 0) return false;
      out = out * 16 + static_cast<std::uint32_t>(h);
    }
    pos_ += 4;
    return true;
  };
  std::uint32_t code = 0;
  if (!hex4(code)) return false;
  if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
  if (code >= 0xD800 && code <= 0xDBFF) {
    std::uint32_t low = 0;
    if (text_.substr(pos_, 2) != "\\u") return false;
    pos_ += 2;
    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  if (code < 0x80) {
    chars += static_cast<char>(code);
  } else if (code < 0x800) {
    chars += static_cast<char>(0xC0 | (code >> 6));
    chars += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    chars += static_cast<char>(0xE0 | (code >> 12));
    chars += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    chars += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    chars += static_cast<char>(0xF0 | (code >> 18));
    chars += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    chars += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    chars += static_cast<char>(0x80 | (code & 0x3F));
  }
  return true;
}

// A multi-byte UTF-8 character, copied as it is when well formed (the ranges nlohmann accepts:
// no overlong forms, no surrogates, nothing above U+10FFFF).
bool JsonScanner::Utf8() {
  const auto lead = static_cast<unsigned char>(text_[pos_]);
  int more = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  // Leads C0 and C1 are left out because they could only spell codes below 0x80, which fit one
  // byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    // The second byte settles the limits: after E0 anything under A0 would be a code below 0x800,
    // and after ED anything over 9F a surrogate. In the same way F0 needs 90 or more to reach
    // 0x10000, and F4 at most 8F to stay within 0x10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (pos_ + static_cast<std::size_t>(more) >= text_.size()) return false;
  for (int i = 1; i <= more; ++i) {
    const auto c = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
    if (c < low || c > high) return false;
    // The narrowed range applies to the second byte alone; later ones take the full 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  doc_.chars_.append(text_.data() + pos_, static_cast<std::size_t>(more) + 1);
  pos_ += static_cast<std::size_t>(more) + 1;
  return true;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? : a whole number is Unsigned without a sign and
// Integer with one; anything with a fraction or an exponent is a Float.
bool JsonScanner::Number() {
  const std::size_t size = text_.size();
  const std::size_t start = pos_;
  const bool negative = text_[pos_] == '-';
  if (negative) ++pos_;
  if (pos_ >= size || !IsDigit(text_[pos_])) return false;
  // A leading zero ends the whole part, so in 01 the 1 is left over and Run rejects it.
  if (text_[pos_] == '0') {
    ++pos_;
  } else {
    while (pos_ < size && IsDigit(text_[pos_])) ++pos_;
  }
  const std::size_t wholeEnd = pos_;
  bool whole = true;
  if (pos_ < size && text_[pos_] == '.') {
    ++pos_;
    if (pos_ >= size || !IsDigit(text_[pos_])) return false;
    while (pos_ < size && IsDigit(text_[pos_])) ++pos_;
    whole = false;
  }
  if (pos_ < size && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < size && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= size || !IsDigit(text_[pos_])) return false;
    while (pos_ < size && IsDigit(text_[pos_])) ++pos_;
    whole = false;
  }
  if (whole) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t v = 0;
    for (std::size_t i = start + (negative ? 1 : 0); i < wholeEnd; ++i) {
      const auto d = static_cast<std::uint64_t>(text_[i] - '0');
      // Tests before multiplying, as unsigned overflow would wrap unnoticed. With v at
      // 1844674407370955161 a next digit of 5 gives exactly the maximum and passes; a 6 lowers the
      // limit to 1844674407370955160 and fails.
      if (v > (kMax - d) / 10) return false;  // nlohmann makes it a double
      v = v * 10 + d;
    }
    if (!negative) {
      Leaf(JsonDoc::Kind::Unsigned).unsignedInteger = v;
      return true;
    }
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (v > kMinMagnitude) return false;
    // The magnitude 2^63 is allowed only for the minimum, and has no positive int64 to negate, so
    // it is mapped directly.
    Leaf(JsonDoc::Kind::Integer).integer = v == kMinMagnitude
                                               ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(v);
    return true;
  }
  double d = 0;
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  const auto [end, error] = std::from_chars(first, last, d);
  // An exponent too large for a double, as in 1e400, comes back as an error from from_chars.
  if (error != std::errc() || end != last || !std::isfinite(d)) return false;
  Leaf(JsonDoc::Kind::Float).number = d;
  return true;
}

// As JsonDocBuilder::Leaf: counted in its container, keyed when the container is an object.
JsonDoc::Node& JsonScanner::Leaf(JsonDoc::Kind kind) {
  std::vector<JsonDoc::Node>& nodes = doc_.nodes_;
  JsonDoc::Node* parent = open_.empty() ? nullptr : &nodes[open_.back()];
  if (parent) ++parent->size;
  // Worked out before the new node is added, because emplace_back may move the nodes and
  // invalidate parent.
  const bool keyed = parent && parent->kind == JsonDoc::Kind::Object;
  JsonDoc::Node& n = nodes.emplace_back();
  n.kind = kind;
  if (keyed) {
    n.key = key_;
    n.keyLength = keyLength_;
  }
  // Right for a leaf, whose next sibling is the next node; Run overwrites it for a container when
  // that closes.
  n.end = static_cast<std::uint32_t>(nodes.size());
  return n;
}

}  // namespace engine::scene_io
