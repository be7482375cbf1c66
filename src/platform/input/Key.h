#pragma once
// Keyboard keys by position of meaning, as game code and hotkeys name them ("Tab", "LeftShift",
// "Return", "W", "Alpha1", "F11"). Backends translate their scan codes into these.
#include <string>
#include <string_view>

namespace engine {

enum class Key : int {
  None = 0,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, KeypadEnter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash,
  // clang-format on
  Count
};

// Case-insensitive: "Tab", "tab", "LeftShift", "Return" (also "Enter"), "W", "Alpha1" (also "1"),
// "F11", "UpArrow" (also "Up"). Key::None for an unknown name.
Key KeyFromName(std::string_view name);
// The canonical name ("LeftShift"); "" for None.
std::string KeyName(Key key);

}  // namespace engine
