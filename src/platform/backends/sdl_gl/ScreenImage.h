#pragma once
// A frame read back from the screen: RGBA pixels, rows from the top, for screenshots and tests.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::sdl_gl {

struct ScreenImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y) with y counted from the bottom, as the UI and Input count it.
  glm::u8vec4 At(int x, int y) const;
  // Writes a PNG; false when the file can't be written.
  bool SavePng(const std::string& path) const;
};

}  // namespace engine::sdl_gl
