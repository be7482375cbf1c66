/*
 * Translates between keys and their text names through one table indexed by the enum's value. The
 * table is built on first use and read in both directions, so what KeyName returns is accepted
 * back by KeyFromName. A lookup tries a single digit first, then the aliases, then the table.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr int kCount = static_cast<int>(Key::Count);

const std::array<std::string, kCount>& Names() {
  static const std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n{};
    // The three loops rely on the letters, the digits and the function keys each being consecutive
    // in the enum.
    for (int i = 0; i < 26; ++i) n[static_cast<int>(Key::A) + i] = std::string(1, char('A' + i));
    // Appended rather than "F" + to_string(...): g++ 12 at -O3 warns falsely on the latter.
    for (int i = 0; i < 10; ++i)
      n[static_cast<int>(Key::Alpha0) + i].append("Alpha").append(std::to_string(i));
    // F1 sits at offset 0, hence the i + 1: offset 11 is "F12".
    for (int i = 0; i < 12; ++i)
      n[static_cast<int>(Key::F1) + i].append("F").append(std::to_string(i + 1));
    // A key without a name here would keep an empty entry, and KeyFromName would then return that
    // key for "" instead of None.
    auto set = [&](Key k, const char* s) { n[static_cast<int>(k)] = s; };
    set(Key::Space, "Space");
    set(Key::Return, "Return");
    set(Key::KeypadEnter, "KeypadEnter");
    set(Key::Escape, "Escape");
    set(Key::Tab, "Tab");
    set(Key::Backspace, "Backspace");
    set(Key::Delete, "Delete");
    set(Key::Insert, "Insert");
    set(Key::Home, "Home");
    set(Key::End, "End");
    set(Key::PageUp, "PageUp");
    set(Key::PageDown, "PageDown");
    set(Key::LeftShift, "LeftShift");
    set(Key::RightShift, "RightShift");
    set(Key::LeftControl, "LeftControl");
    set(Key::RightControl, "RightControl");
    set(Key::LeftAlt, "LeftAlt");
    set(Key::RightAlt, "RightAlt");
    set(Key::UpArrow, "UpArrow");
    set(Key::DownArrow, "DownArrow");
    set(Key::LeftArrow, "LeftArrow");
    set(Key::RightArrow, "RightArrow");
    set(Key::Minus, "Minus");
    set(Key::Equals, "Equals");
    set(Key::Comma, "Comma");
    set(Key::Period, "Period");
    set(Key::Slash, "Slash");
    return n;
  }();
  return names;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  // The digit is the offset from Alpha0, so "7" gives Alpha7.
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
  static const std::pair<const char*, Key> aliases[] = {
      {"Enter", Key::Return},    {"Esc", Key::Escape},       {"Up", Key::UpArrow},
      {"Down", Key::DownArrow},  {"Left", Key::LeftArrow},   {"Right", Key::RightArrow},
      {"Shift", Key::LeftShift}, {"Ctrl", Key::LeftControl}, {"Alt", Key::LeftAlt}};
  for (const auto& [alias, key] : aliases)
    if (SameIgnoringCase(name, alias)) return key;
  const auto& names = Names();
  // Starts at 1 because None has an empty name and must not be matched.
  for (int i = 1; i < kCount; ++i)
    if (SameIgnoringCase(name, names[i])) return static_cast<Key>(i);
  return Key::None;
}

std::string KeyName(Key key) {
  const int i = static_cast<int>(key);
  // Rejects None and values outside the enum before they index the table.
  if (i <= 0 || i >= kCount) return "";
  return Names()[i];
}

}  // namespace engine
