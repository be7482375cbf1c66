// Fuzz target: the key bindings reader. Any text gives bindings or an error; bindings it gives
// write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/KeyBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto bindings = engine::KeyBindings::FromJson(text, error);
  if (!bindings) return 0;
  const auto again = engine::KeyBindings::FromJson(bindings->ToJson(), error);
  if (!again || !(*again == *bindings)) std::abort();  // what it writes it must read back
  return 0;
}
