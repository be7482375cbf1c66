#include "platform/backends/sdl_gl/ScreenImage.h"

#include <stb_image_write.h>

namespace engine::sdl_gl {

glm::u8vec4 ScreenImage::At(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
       static_cast<std::size_t>(x)) *
      4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool ScreenImage::SavePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine::sdl_gl
