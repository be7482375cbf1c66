/*
 * Turns JsonValues into typed C++ values and refuses what does not fit, with a message that quotes
 * the offending input. The number readers test the JSON kind first, then the range, and convert
 * last, because an out-of-range cast from floating point to an integer is undefined. They rely on
 * Fail not returning, since the code after it uses the value as if the check had passed.
 */
#include "platform/scene_io/JsonReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/core/QuotedText.h"

namespace engine::scene_io {
namespace {

using Kind = JsonValue::Kind;

// The default stream format gives up to six significant digits, so a bound of 1 reads "1" and not
// "1.000000".
std::string Text(double d) {
  std::ostringstream s;
  s << d;
  return s.str();
}

}  // namespace

// Accepts a float with no fraction, so 3.0 counts as whole and 3.5 does not. Infinity equals its
// own floor, hence the isfinite test.
bool JsonReader::IsWhole(JsonValue j) {
  if (j.kind() == Kind::Integer || j.kind() == Kind::Unsigned) return true;
  if (j.kind() != Kind::Float) return false;
  const double d = j.number();
  return std::isfinite(d) && d == std::floor(d);
}

// Fills each slot with the member of its name and returns the first fault, or "" if there is none.
// It goes on filling after a fault, so the members that were found can still be used. Slots must
// come in empty: a valid one counts as already given.
std::string JsonReader::SortMembers(JsonValue j, Slots slots, const char* what) {
  std::string why;
  for (JsonValue m : j) {
    JsonValue* slot = nullptr;
    for (const auto& [key, s] : slots)
      if (key == m.key()) slot = s;
    if (slot && !slot->valid()) {
      *slot = m;
    } else if (why.empty() && slot) {
      why = QuotedText(m.key()) + " is given twice";
    } else if (why.empty()) {
      std::string keys;
      for (const auto& [key, s] : slots) keys.append(keys.empty() ? "" : ", ").append(key);
      why = UnknownKey(m.key(), keys, what);
    }
  }
  return why;
}

std::string JsonReader::UnknownKey(std::string_view key, std::string_view known, const char* what) {
  return "unknown key " + QuotedText(key) + " (" + what + " has " + std::string(known) + ")";
}

// Checks names only and stores nothing; it fails at the first unknown or repeated key, while
// missing keys are accepted.
void JsonReader::AllowKeys(JsonValue j, std::initializer_list<std::string_view> keys,
                           const char* what) {
  if (!j.is_object()) Fail(std::string("expected an object (") + what + "), got " + j.Dump());
  std::vector<std::string_view> seen;
  for (JsonValue m : j) {
    if (std::find(keys.begin(), keys.end(), m.key()) == keys.end()) {
      std::string known;
      for (std::string_view k : keys) known.append(known.empty() ? "" : ", ").append(k);
      Fail(UnknownKey(m.key(), known, what));
    }
    if (std::find(seen.begin(), seen.end(), m.key()) != seen.end())
      Fail(QuotedText(m.key()) + " is given twice");
    seen.push_back(m.key());
  }
}

// Fails where SortMembers only returns the fault. Slots of missing members stay invalid, which is
// how a caller tells that an optional one was left out.
void JsonReader::Members(JsonValue j, Slots slots, const char* what) {
  if (!j.is_object()) Fail(std::string("expected an object (") + what + "), got " + j.Dump());
  if (std::string bad = SortMembers(j, slots, what); !bad.empty()) Fail(bad);
}

void JsonReader::Object(JsonValue j, const char* shape) {
  if (!j.is_object()) Fail(std::string("expected ") + shape + ", got " + j.Dump());
}

void JsonReader::Array(JsonValue j, const char* shape) {
  if (!j.is_array()) Fail(std::string("expected ") + shape + ", got " + j.Dump());
}

bool JsonReader::Bool(JsonValue j) {
  if (!j.is_boolean()) Fail("expected true or false, got " + j.Dump());
  return j.boolean();
}

std::string_view JsonReader::String(JsonValue j) {
  if (!j.is_string()) Fail("expected a string, got " + j.Dump());
  return j.str();
}

int JsonReader::Int(JsonValue j) {
  if (!IsWhole(j)) Fail("expected a whole number, got " + j.Dump());
  // Compared in the stored kind, before any narrowing: 4294967297 cast straight to int would come
  // out as 1.
  const bool fits = j.kind() == Kind::Unsigned
                        ? j.unsignedInteger() <= static_cast<std::uint64_t>(INT_MAX)
                    : j.kind() == Kind::Integer ? j.integer() >= INT_MIN && j.integer() <= INT_MAX
                                                : j.number() >= INT_MIN && j.number() <= INT_MAX;
  if (!fits) Fail(j.Dump() + " is out of range for an int");
  return j.kind() == Kind::Float      ? static_cast<int>(j.number())
         : j.kind() == Kind::Unsigned ? static_cast<int>(j.unsignedInteger())
                                      : static_cast<int>(j.integer());
}

std::int64_t JsonReader::Int64(JsonValue j, std::int64_t lo) {
  if (!IsWhole(j)) Fail("expected a whole number, got " + j.Dump());
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // 2^63 is the first double past the largest int64.
  const bool fits = j.kind() == Kind::Unsigned  ? j.unsignedInteger() <= std::uint64_t{kMax}
                    : j.kind() == Kind::Integer ? true
                                                : std::abs(j.number()) < 0x1p63;
  if (!fits) Fail(j.Dump() + " is out of range for a whole number");
  const std::int64_t v = j.kind() == Kind::Float ? static_cast<std::int64_t>(j.number())
                         : j.kind() == Kind::Unsigned
                             ? static_cast<std::int64_t>(j.unsignedInteger())
                             : j.integer();
  if (v < lo) Fail(j.Dump() + " is out of range: it must be at least " + std::to_string(lo));
  return v;
}

float JsonReader::Float(JsonValue j) {
  if (!j.is_number()) Fail("expected a number, got " + j.Dump());
  // Written as a negated <= so that NaN, for which the comparison is false, is refused too.
  if (!(std::abs(j.number()) <= FLT_MAX)) Fail(j.Dump() + " is out of range for a float");
  return static_cast<float>(j.number());
}

// Both ends are allowed. Finite runs first, since NaN would pass the two comparisons below.
double JsonReader::Number(JsonValue j, double lo, double hi) {
  const double d = Finite(j);
  if (d < lo || d > hi)
    Fail(j.Dump() + " is out of range: it must be between " + Text(lo) + " and " + Text(hi));
  return d;
}

double JsonReader::Finite(JsonValue j) {
  if (!j.is_number()) Fail("expected a number, got " + j.Dump());
  if (!std::isfinite(j.number())) Fail(j.Dump() + " is not a finite number");
  return j.number();
}

glm::vec4 JsonReader::Colour(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The length is tested first, so text[0] is not read from an empty string.
  bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  for (std::size_t i = 1; ok && i < text.size(); ++i) ok = hex(text[i]) >= 0;
  if (!ok)
    Fail("expected [r, g, b, a] or a colour \"#rrggbb\" / \"#rrggbbaa\", got " + QuotedText(text));
  glm::vec4 c{1.0f};
  // Each pair of digits is one channel: "#ffcc00" gives ff = 255 / 255 = 1, cc = 204 / 255 = 0.8
  // and 00 = 0. With 7 characters the loop ends after i = 2, so alpha keeps its 1; with 9 it reads
  // a fourth pair.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i)
    c[static_cast<int>(i)] =
        static_cast<float>(hex(text[1 + 2 * i]) * 16 + hex(text[2 + 2 * i])) / 255.0f;
  return c;
}

}  // namespace engine::scene_io
