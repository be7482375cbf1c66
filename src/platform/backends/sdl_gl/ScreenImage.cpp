#include "platform/backends/sdl_gl/ScreenImage.h"

#include <stb_image_write.h>
#include <sys/stat.h>

#include <cstdio>

namespace engine::sdl_gl {

glm::u8vec4 ScreenImage::At(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
       static_cast<std::size_t>(x)) *
      4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// stb's own file writer ignores failed writes (a full disk leaves a 0-byte file it calls a
// success): the PNG is encoded in memory and every step of writing it is checked.
bool ScreenImage::SavePng(const std::string& path) const {
  std::vector<unsigned char> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  // A torn image is worse than none; a device (/dev/full) is not ours to remove.
  struct stat st {};
  if (!ok && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return ok;
}

}  // namespace engine::sdl_gl
