// Fuzz target: the materials reader. Any text loads or logs one error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/MaterialLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::MaterialLibrary::LoadText(text, "fuzz.json");
  engine::MaterialLibrary::Clear();
  return 0;
}
