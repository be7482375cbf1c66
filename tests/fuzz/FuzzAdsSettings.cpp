// Fuzz target: the --ads-config settings reader. Any text gives settings or one
// std::invalid_argument naming the file.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/adsdk/SandboxSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::ads::SandboxSettings::FromJson(text, "fuzz.json");
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
